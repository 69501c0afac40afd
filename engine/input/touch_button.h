#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/input/pointer_handler.h"

namespace engine::input {

// An on-screen button (a UI element on a Canvas) that, while held, emulates
// a key code, pushes an axis, and/or presses a named pedal. Several fingers
// may hold it; it stays held until the last of them lets go, even after the
// finger slides off it.
class TouchButton : public Component, public PointerHandler {
public:
    static void describe(Describer& d);

    int key_code = 0;       // 0: none
    std::string axis;       // "" : none
    float axis_value = 1;   // -1..1 while held
    std::string pedal;      // "" : none ("Throttle", "Brake", "Handbrake", ...)
    float pedal_value = 1;  // 0..1 while held
    std::vector<MethodBinding> onPress;
    std::vector<MethodBinding> onRelease;
    // Whether the player's "toggle instead of hold" choice applies to this
    // button (pedals, throttle buttons): a press latches it, the next lets go.
    bool can_toggle = false;

    bool held() const { return latched_ || (!toggling() && !pointers_.empty()); }

    void pointer_down(const PointerEvent& e) override;
    void pointer_up(const PointerEvent& e) override;
    void pointer_cancel() override;
    void on_disable() override;

    // For code and tests: press/release as a finger would.
    void press(int pointer_id = -100);
    void release(int pointer_id = -100);

private:
    void publish(bool was_held);
    bool toggling() const;
    std::vector<int> pointers_;
    bool latched_ = false;
};

}  // namespace engine::input
