#include "engine/input/steering_wheel.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input_module.h"

namespace engine::input {

namespace {
float finger_angle(const PointerEvent& e) {
    glm::vec2 centre{e.rect.x + e.rect.w * 0.5f, e.rect.y + e.rect.h * 0.5f};
    glm::vec2 d = e.position - centre;
    // Screen y is down, so atan2 grows clockwise.
    return glm::degrees(std::atan2(d.y, d.x));
}
}  // namespace

void SteeringWheel::describe(Describer& d) {
    d.field("axis", &SteeringWheel::axis);
    d.field("max_angle", &SteeringWheel::max_angle).describe("degrees of wheel turn for full lock");
    d.field("return_speed", &SteeringWheel::return_speed).describe("degrees per second back to centre");
}

void SteeringWheel::pointer_down(const PointerEvent& e) {
    if (owner_) return;
    owner_ = e.pointer_id;
    last_finger_angle_ = finger_angle(e);
    publish();
}

void SteeringWheel::pointer_drag(const PointerEvent& e) {
    if (owner_ != e.pointer_id) return;
    float a = finger_angle(e);
    float delta = a - last_finger_angle_;
    // Across the +-180 seam the short way round is the real motion.
    while (delta > 180) delta -= 360;
    while (delta < -180) delta += 360;
    last_finger_angle_ = a;
    // A finger right on the centre gives a jumpy angle; ignore it there.
    glm::vec2 centre{e.rect.x + e.rect.w * 0.5f, e.rect.y + e.rect.h * 0.5f};
    if (glm::length(e.position - centre) < 0.1f * std::min(e.rect.w, e.rect.h)) return;
    angle_ = glm::clamp(angle_ + delta, -max_angle, max_angle);
    publish();
}

void SteeringWheel::pointer_up(const PointerEvent& e) {
    if (owner_ == e.pointer_id) {
        owner_.reset();
        publish();
    }
}

void SteeringWheel::pointer_cancel() {
    owner_.reset();
    publish();
}

void SteeringWheel::on_disable() {
    owner_.reset();
    angle_ = 0;
    publish();
}

void SteeringWheel::update() {
    if (owner_ || angle_ == 0) return;
    // The wheel springs back in real time, also while the game is frozen behind a screen.
    float stepv = return_speed * engine().time().unscaled_delta;
    if (angle_ > 0)
        angle_ = std::max(0.0f, angle_ - stepv);
    else
        angle_ = std::min(0.0f, angle_ + stepv);
    publish();
}

void SteeringWheel::publish() {
    auto* m = input();
    if (!m) return;
    float v = value();
    if (v == 0 || axis.empty()) {
        m->clear_virtual(*this);
        return;
    }
    VirtualInput in;
    in.axes.emplace_back(axis, v);
    m->set_virtual(*this, std::move(in));
}

}  // namespace engine::input

VELMORA_COMPONENT_NAMED(engine::input::SteeringWheel, "SteeringWheel")
