#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace game {

class patientIN;

// A tap target beside the ambulance: pressing it opens the rear doors at once.
// Touch and mouse presses reach it through the driving view: a press that
// lands on no HUD control and whose ray meets the object's box collider.
class OnMouseDownBanner : public engine::Component {
public:
    static void describe(engine::Describer& d);
    engine::Ref<patientIN> patObj;
    void on_pointer_down() override;
    void update() override;

    // Whether a press at this screen point (pixels, origin top-left) lands
    // on the object, seen through the frontmost full-screen camera.
    bool pressed_at(glm::vec2 screen_point) const;
};

}  // namespace game
