#include "game/level/KeyboardHints.h"

#include "engine/core/engine.h"
#include "engine/input/input_module.h"

namespace game {

void KeyboardHints::describe(engine::Describer& d) {
    d.field("hint_name", &KeyboardHints::hint_name).describe("name of the key letters below this object");
    d.field("keys", &KeyboardHints::keys).describe("key codes whose press means a keyboard is in use");
}

namespace {
void collect(engine::SceneObject& o, const std::string& name, std::vector<engine::Ref<engine::SceneObject>>& out) {
    for (auto* t : o.transform().children()) {
        if (t->object().name() == name) out.emplace_back(&t->object());
        collect(t->object(), name, out);
    }
}
}  // namespace

void KeyboardHints::start() {
    hints_.clear();
    collect(object(), hint_name, hints_);
    apply(false);
}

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
    for (auto& h : hints_)
        if (auto* o = h.get()) o->set_active(on);
}

VELMORA_COMPONENT(KeyboardHints)

}  // namespace game
