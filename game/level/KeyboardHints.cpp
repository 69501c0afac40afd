#include "game/level/KeyboardHints.h"

#include "engine/core/engine.h"
#include "engine/input/input_module.h"

namespace game {

void KeyboardHints::describe(engine::Describer& d) {
    d.field("hints", &KeyboardHints::hints).describe("the key letters to show while a keyboard is in use");
    d.field("keys", &KeyboardHints::keys).describe("key codes whose press means a keyboard is in use");
}

void KeyboardHints::start() { apply(false); }

void KeyboardHints::update() {
    auto* in = engine().module<engine::input::InputModule>();
    if (!in) return;
    bool on = showing_;
    for (int k : keys)
        if (in->keyboard_held(k)) on = true;
    // A touch hides them; the mouse is a keyboard player's pointer too.
    for (const auto& p : in->pointers())
        if (p.id != engine::input::kMousePointer && p.pressed_this_frame) on = false;
    if (on != showing_) apply(on);
}

void KeyboardHints::apply(bool on) {
    showing_ = on;
    for (auto& h : hints)
        if (auto* o = h.get()) o->set_active(on);
}

VELMORA_COMPONENT(KeyboardHints)

}  // namespace game
