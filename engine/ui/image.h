#pragma once
#include <string>

#include "engine/ui/graphic.h"

namespace engine::ui {

enum class FillDirection { Horizontal = 0, Vertical = 1 };

// A coloured rectangle, optionally showing a sprite from content/sprites
// (by name, without ".png"). With `filled`, only fill_amount of it is drawn
// (left to right or bottom to top), for bars.
class Image : public Graphic {
public:
    static void describe(Describer& d);

    std::string sprite;  // "" : plain colour
    bool filled = false;
    FillDirection fill_direction = FillDirection::Horizontal;
    float fill_amount = 1;  // 0..1
    bool preserve_aspect = false;
    // Nine-slice: the sprite's outer `slice_border` texels on each side keep
    // their size (drawn `slice_units` canvas units wide, half the texels when
    // 0) while the middle stretches, so rounded corners stay round on any
    // panel shape. 0 stretches the whole sprite.
    float slice_border = 0;
    float slice_units = 0;

    void set_sprite(std::string name) { sprite = std::move(name); }
};

}  // namespace engine::ui
