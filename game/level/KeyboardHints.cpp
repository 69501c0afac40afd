/*
 * Shows key letters on the touch pads while a keyboard is in use and hides them at a touch.
 * start() gathers the letter objects and matches their designed text to default key codes,
 * update() decides from held keys and new touches whether they show, and apply() writes the bound
 * key names and switches the objects. hints_ and hint_codes_ are parallel by index, so neither may
 * be changed alone.
 */
#include "game/level/KeyboardHints.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/input/key_names.h"
#include "engine/ui/text.h"

namespace game {

void KeyboardHints::describe(engine::Describer& d) {
    d.field("hint_name", &KeyboardHints::hint_name).describe("name of the key letters below this object");
    d.field("keys", &KeyboardHints::keys).describe("key codes whose press means a keyboard is in use");
    d.field("group", &KeyboardHints::group).describe("Helicopter, Ambulance or General: whose key bindings apply");
}

namespace {
void collect(engine::SceneObject& o, const std::string& name, std::vector<engine::Ref<engine::SceneObject>>& out) {
    // The search covers all depths and goes on below a match, but the starting object itself is
    // not tested.
    for (auto* t : o.transform().children()) {
        if (t->object().name() == name) out.emplace_back(&t->object());
        collect(t->object(), name, out);
    }
}

std::string upper(std::string s) {
    // toupper is undefined for negative values other than EOF, hence the unsigned char parameter.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

engine::ui::Text* text_of(const engine::Ref<engine::SceneObject>& r) {
    auto* o = r.get();
    return o ? o->get_component<engine::ui::Text>() : nullptr;
}
}  // namespace

engine::input::ActionGroup KeyboardHints::group_value() const {
    using engine::input::ActionGroup;
    for (auto g : {ActionGroup::Helicopter, ActionGroup::Ambulance, ActionGroup::General})
        if (group == engine::input::group_name(g)) return g;
    // A group name that matches none of the three falls back to the Helicopter bindings.
    return ActionGroup::Helicopter;
}

void KeyboardHints::start() {
    group_ = group_value();
    hints_.clear();
    collect(object(), hint_name, hints_);
    // The letters as designed name the default keys: learn which is which.
    hint_codes_.assign(hints_.size(), 0);
    // This must run before apply(true) overwrites the designed text. A letter matching no key
    // keeps code 0: it still shows, but its text is never rewritten.
    for (std::size_t i = 0; i < hints_.size(); ++i)
        if (auto* t = text_of(hints_[i]))
            for (int k : keys)
                if (upper(engine::input::key_name(k)) == upper(t->text)) hint_codes_[i] = k;
    apply(false);
}

void KeyboardHints::update() {
    auto* in = engine().module<engine::input::InputModule>();
    if (!in) return;
    // Without a key or a touch the current state stays. Touches are checked after keys, so a touch
    // wins when both come in one frame.
    bool on = showing_;
    for (int k : keys)
        if (in->keyboard_held(in->action_map().physical_key(k, group_))) on = true;
    // A touch hides them; the mouse is a keyboard player's pointer too.
    for (const auto& p : in->pointers())
        if (p.id != engine::input::kMousePointer && p.pressed_this_frame) on = false;
    if (on != showing_) apply(on);
}

void KeyboardHints::apply(bool on) {
    showing_ = on;
    auto* in = engine().module<engine::input::InputModule>();
    for (std::size_t i = 0; i < hints_.size(); ++i) {
        auto* o = hints_[i].get();
        if (!o) continue;
        // Keys may have been changed since the level started: read them each time the letters show.
        if (on && in && hint_codes_[i])
            if (auto* t = text_of(hints_[i]))
                t->set_text(upper(engine::input::key_name(in->action_map().physical_key(hint_codes_[i], group_))));
        o->set_active(on);
    }
}

VELMORA_COMPONENT(KeyboardHints)

}  // namespace game
