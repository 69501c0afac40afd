#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/input/pointer_handler.h"

namespace engine::input {

// An on-screen joystick: the finger drags a knob away from the centre; the
// offset, relative to `range`, drives two axes (right and up positive).
// Only the first finger on it counts. The UI layer moves `knob` by
// knob_offset() so the player sees the stick.
class TouchStick : public Component, public PointerHandler {
public:
    static void describe(Describer& d);

    std::string horizontal_axis = "Horizontal";  // "" : not fed
    std::string vertical_axis = "Vertical";
    float range = 0;  // reference units for full deflection; 0: half the smaller side
    float dead_zone = 0.1f;
    // Deflection measured from the stick's centre (a fixed stick), or from
    // where the finger came down (a floating stick).
    bool from_centre = true;
    Ref<SceneObject> knob;  // optional visual

    glm::vec2 value() const { return value_; }
    // Knob displacement in reference units, y up.
    glm::vec2 knob_offset() const { return knob_offset_; }
    bool held() const { return owner_.has_value(); }

    void pointer_down(const PointerEvent& e) override;
    void pointer_drag(const PointerEvent& e) override;
    void pointer_up(const PointerEvent& e) override;
    void pointer_cancel() override;
    void on_disable() override;

private:
    void move(const PointerEvent& e);
    void reset();
    void publish();
    std::optional<int> owner_;
    glm::vec2 value_{0.0f};
    glm::vec2 knob_offset_{0.0f};
};

}  // namespace engine::input
