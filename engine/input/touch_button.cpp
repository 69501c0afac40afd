/*
 * Keeps the set of fingers on a button plus an optional latch, and derives from both whether the
 * button counts as held. Each change notes the old held state, edits the fingers or the latch,
 * then calls publish(), which updates the input module and fires the bindings if the held state
 * changed.
 */
#include "engine/input/touch_button.h"

#include <algorithm>

#include "engine/input/input_module.h"

namespace engine::input {

void TouchButton::describe(Describer& d) {
    d.field("key_code", &TouchButton::key_code).describe("key code held while pressed (0: none)");
    d.field("axis", &TouchButton::axis).describe("axis fed while pressed");
    d.field("axis_value", &TouchButton::axis_value);
    d.field("pedal", &TouchButton::pedal).describe("pedal pressed while held");
    d.field("pedal_value", &TouchButton::pedal_value);
    d.field("onPress", &TouchButton::onPress);
    d.field("onRelease", &TouchButton::onRelease);
    d.field("can_toggle", &TouchButton::can_toggle).describe("follows the player's hold-or-toggle choice");
}

void TouchButton::publish(bool was_held) {
    auto* m = input();
    if (m) {
        // The whole contribution is rebuilt from the current fields on every call.
        if (held()) {
            VirtualInput v;
            if (key_code != 0) v.keys.push_back(key_code);
            if (!axis.empty()) v.axes.emplace_back(axis, axis_value);
            if (!pedal.empty()) v.pedals.emplace_back(pedal, pedal_value);
            m->set_virtual(*this, std::move(v));
        } else {
            m->clear_virtual(*this);
        }
    }
    // Bindings run on a change of state only, so a second finger on a held button fires nothing.
    // They run even without an input module, and after the module has been updated.
    if (held() != was_held)
        for (auto& b : held() ? onPress : onRelease) b.invoke();
}

bool TouchButton::toggling() const {
    auto* m = input();
    // Without an input module the button works as a plain hold button.
    return can_toggle && m && m->toggle_controls;
}

void TouchButton::press(int pointer_id) {
    // Must be read before the latch or the finger list changes, or publish() would see no
    // transition.
    bool was = held();
    // Only the first finger on a toggling button flips it.
    if (toggling() && pointers_.empty()) latched_ = !latched_;
    if (std::find(pointers_.begin(), pointers_.end(), pointer_id) == pointers_.end()) pointers_.push_back(pointer_id);
    publish(was);
}

void TouchButton::release(int pointer_id) {
    bool was = held();
    // While toggling, lifting the finger leaves held() as the latch has it: the first tap turns
    // the button on, and onRelease fires on the second press, not on a lift.
    std::erase(pointers_, pointer_id);
    publish(was);
}

void TouchButton::pointer_down(const PointerEvent& e) { press(e.pointer_id); }
void TouchButton::pointer_up(const PointerEvent& e) { release(e.pointer_id); }

void TouchButton::pointer_cancel() {
    bool was = held();
    // The latch is left alone here, so a latched button stays held through a cancel.
    pointers_.clear();
    publish(was);
}

void TouchButton::on_disable() {
    // A hidden button must not keep its key pressed, latched or not.
    const bool was = held();
    latched_ = false;
    pointers_.clear();
    publish(was);
}

}  // namespace engine::input

VELMORA_COMPONENT_NAMED(engine::input::TouchButton, "TouchButton")
