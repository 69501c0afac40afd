/*
 * Turns pointer events into a pressed state, a tint and a click. A press records its pointer id,
 * and drags and releases with an unrecorded id are ignored. The handlers update the pressed state
 * first and then apply the tint, which reads it.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

void Button::describe(Describer& d) {
    d.field("interactable", &Button::interactable);
    d.field("normal_color", &Button::normal_color);
    d.field("pressed_color", &Button::pressed_color);
    d.field("disabled_color", &Button::disabled_color);
    d.field("onClick", &Button::onClick);
    d.method("click", &Button::click);
}

void Button::click() {
    // Bindings may hide or destroy this button; a copy keeps the walk safe.
    auto bindings = onClick;
    for (auto& b : bindings) b.invoke();
}

void Button::pointer_down(const input::PointerEvent& e) {
    pointers_.insert(e.pointer_id);
    pressed_over_ = interactable && e.inside;
    apply_tint();
}

void Button::pointer_drag(const input::PointerEvent& e) {
    if (!pointers_.count(e.pointer_id)) return;
    pressed_over_ = interactable && e.inside;
    apply_tint();
}

void Button::pointer_up(const input::PointerEvent& e) {
    if (!pointers_.erase(e.pointer_id)) return;
    pressed_over_ = false;
    apply_tint();
    // A finger that slid off before letting go does not click.
    if (interactable && e.inside) click();
}

void Button::pointer_cancel() {
    pointers_.clear();
    pressed_over_ = false;
    apply_tint();
}

// Forgets held pointers, so a release that arrives after disabling does not click.
void Button::on_disable() { pointer_cancel(); }

// Reapplied here because interactable and the colours are public fields that can change without a
// pointer event.
void Button::late_update() { apply_tint(); }

void Button::apply_tint() {
    auto* g = object().get_component<Graphic>();
    if (!g) return;
    // Disabled is tested first, so it wins even during a press.
    g->tint = !interactable ? disabled_color : pressed_over_ ? pressed_color : normal_color;
}

}  // namespace engine::ui

VELMORA_COMPONENT_NAMED(engine::ui::Button, "Button")
