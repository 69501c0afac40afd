#pragma once
#include <glm/glm.hpp>
#include <set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/input/pointer_handler.h"

namespace engine::ui {

// A push button. A press that starts on it belongs to it until release; it
// clicks when released over it, and not when the finger slid off first.
// While pressed (and over it) the Graphic on the same object is tinted with
// pressed_color; a button that is not interactable shows disabled_color and
// still blocks presses behind it.
class Button : public Component, public input::PointerHandler {
public:
    static void describe(Describer& d);

    bool interactable = true;
    glm::vec4 normal_color{1.0f};
    glm::vec4 pressed_color{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled_color{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<MethodBinding> onClick;

    // Runs the onClick bindings in order (each through the callback boundary).
    void click();
    bool pressed() const { return pressed_over_; }

    void pointer_down(const input::PointerEvent& e) override;
    void pointer_drag(const input::PointerEvent& e) override;
    void pointer_up(const input::PointerEvent& e) override;
    void pointer_cancel() override;
    void on_disable() override;
    void late_update() override;  // keeps the tint of the Graphic on this object
    void apply_tint();

private:
    std::set<int> pointers_;
    bool pressed_over_ = false;
};

}  // namespace engine::ui
