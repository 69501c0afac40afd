#pragma once
#include <string>

#include "engine/ui/graphic.h"

namespace engine::ui {

// Where text sits in its rectangle.
enum class TextAlignment {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A line (or lines, split at '\n') of text in a font from content/fonts.
// font_size is in reference units; the renderer scales it with the canvas.
class Text : public Graphic {
public:
    static void describe(Describer& d);
    Text() { raycast_target = false; }

    std::string text;
    std::string font = "DejaVuSans";  // file name in content/fonts without ".ttf"
    int font_size = 24;
    TextAlignment alignment = TextAlignment::MiddleCenter;

    void set_text(std::string t) { text = std::move(t); }
};

}  // namespace engine::ui
