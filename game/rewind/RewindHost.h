#pragma once
#include "engine/core/component.h"

namespace engine::ui {
class Slider;
}

namespace game {

// What the rewind keepers need of the level that runs the crash rewind: the
// playback flag, the rewind slider and the end-of-playback call. The level
// controller is the one host; keepers see it through this base so that the
// rewind stays below the level flow.
class RewindHost : public engine::Component {
public:
    virtual bool rewind_playing() const = 0;
    virtual void set_rewind_playing(bool on) = 0;
    virtual engine::ui::Slider* rewind_slider() const = 0;
    virtual void RewindPlayClickGM() = 0;
};

}  // namespace game
