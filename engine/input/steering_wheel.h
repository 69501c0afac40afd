#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/input/pointer_handler.h"

namespace engine::input {

// An on-screen steering wheel: the finger turns it around its centre (the
// angle it sweeps, not where it is); released, it springs back to straight.
// Clockwise on screen is positive and steers right. The UI layer rotates the
// wheel's image by angle().
class SteeringWheel : public Component, public PointerHandler {
public:
    static void describe(Describer& d);

    std::string axis = "Horizontal";
    float max_angle = 200;     // degrees of wheel turn for full lock
    float return_speed = 400;  // degrees per second back to centre when released

    float angle() const { return angle_; }
    float value() const { return max_angle > 0 ? glm::clamp(angle_ / max_angle, -1.0f, 1.0f) : 0.0f; }
    bool held() const { return owner_.has_value(); }

    void pointer_down(const PointerEvent& e) override;
    void pointer_drag(const PointerEvent& e) override;
    void pointer_up(const PointerEvent& e) override;
    void pointer_cancel() override;
    void update() override;
    void on_disable() override;

private:
    void publish();
    std::optional<int> owner_;
    float angle_ = 0;
    float last_finger_angle_ = 0;  // degrees, screen space
};

}  // namespace engine::input
