/*
 * Rebinding runs as a small state machine around action_: empty means idle, otherwise it names the
 * action waiting for a press. A KeyRow finds its page and calls listen, update then polls the
 * input each frame, and every outcome ends in stop, which returns to idle and reports the result.
 * UI navigation is blocked from listen until the frame after stop, so the captured press does not
 * also drive the menu.
 */
#include "game/shell/KeysPage.h"

#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/input/key_names.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/text.h"
#include "game/common/player_options.h"

namespace game {

namespace in = engine::input;

void KeysPage::describe(engine::Describer& d) {
    d.field("list", &KeysPage::list);
    d.field("message", &KeysPage::message);
    d.field("listen_seconds", &KeysPage::listen_seconds);
    d.method("RestoreDefaults", &KeysPage::RestoreDefaults);
}

namespace {
void set_label(engine::SceneObject& row, std::string_view path, const std::string& text) {
    if (auto* t = row.transform().find_child(path))
        if (auto* label = t->object().get_component<engine::ui::Text>()) label->set_text(text);
}
// Falls back to the raw id when the map has no such action.
std::string label_of(const in::ActionMap& map, const std::string& id) {
    auto* b = map.find(id);
    return b ? b->info->label : id;
}
}  // namespace

void KeysPage::on_enable() {
    refresh();
    say("Choose a key or button to change it");
}

// update may not run again to lift the block, so it is lifted here at once and a pending wait is
// dropped without a message.
void KeysPage::on_disable() {
    if (auto* m = in::input()) m->ui_navigation_blocked = false;
    action_.clear();
}

void KeysPage::refresh() {
    auto* m = in::input();
    auto* l = list.get();
    if (!m || !l) return;
    // The binding's id doubles as the row's object name; a binding without a row is skipped.
    for (auto& b : m->action_map().bindings())
        if (auto* row = l->transform().find_child(b.info->id)) {
            set_label(row->object(), "Key/Label", in::key_name(b.key));
            set_label(row->object(), "Pad/Label", in::button_name(b.button));
        }
}

void KeysPage::say(const std::string& text) {
    if (auto* t = message.get()) t->set_text(text);
}

// An unknown action is refused before any state changes. Calling this during a wait simply moves
// the wait to the new action and restarts its time.
void KeysPage::listen(const std::string& action, bool pad) {
    auto* m = in::input();
    if (!m || !m->action_map().find(action)) return;
    action_ = action;
    pad_ = pad;
    waited_ = 0;
    // The press that chose the row (Enter, pad A) arrives this frame: listen from the next.
    started_frame_ = m->frame();
    m->ui_navigation_blocked = true;
    say(label_of(m->action_map(), action) + ": press a " + (pad ? "gamepad button" : "key") + " (Esc cancels)");
}

void KeysPage::stop(const std::string& text) {
    action_.clear();
    // Navigation comes back next frame: the key just taken (Escape above
    // all) must not also move the focus or leave the page.
    unblock_next_frame_ = true;
    if (auto* m = in::input()) stopped_frame_ = m->frame();
    say(text);
}

void KeysPage::update() {
    auto* m = in::input();
    // The check for an empty action_ matters when a new wait begins right after a stop: navigation
    // then stays blocked until that wait ends too.
    if (m && unblock_next_frame_ && action_.empty() && m->frame() != stopped_frame_) {
        m->ui_navigation_blocked = false;
        unblock_next_frame_ = false;
    }
    if (!m || action_.empty() || m->frame() == started_frame_) return;
    // Unscaled time keeps the limit independent of the game's time scale.
    waited_ += engine().time().unscaled_delta;
    auto& map = m->action_map();
    // Copied up front because stop clears action_, while its message still needs the label.
    const std::string name = label_of(map, action_);
    // Escape is tested before anything is bound, so it cancels gamepad waits as well and cannot
    // itself be assigned here.
    for (int k : m->keys_pressed_this_frame())
        if (k == in::key::Escape) return stop(name + ": unchanged");
    if (waited_ > listen_seconds) return stop(name + ": unchanged");

    in::ActionMap::Result r;
    if (pad_) {
        auto buttons = m->gamepad_buttons_pressed();
        if (buttons.empty()) return;
        // When several buttons go down in one frame, only the first is used; keys are treated the
        // same way.
        r = map.bind_button(action_, buttons.front());
    } else {
        auto& keys = m->keys_pressed_this_frame();
        if (keys.empty()) return;
        r = map.bind_key(action_, keys.front());
    }
    // A refused binding ends the wait without saving the map.
    if (!r.ok) return stop(name + ": unchanged");
    options::save_key_map(engine::prefs(), map);
    refresh();
    auto* self = map.find(action_);
    std::string text = name + ": " + (pad_ ? in::button_name(self->button) : in::key_name(self->key));
    // A swap changes two rows, so the message names the other action and what it has now.
    if (!r.swapped_with.empty()) {
        auto* other = map.find(r.swapped_with);
        text += " - swapped: " + other->info->label + " is now " +
                (pad_ ? in::button_name(other->button) : in::key_name(other->key));
    }
    stop(text);
}

void KeysPage::RestoreDefaults() {
    auto* m = in::input();
    if (!m) return;
    m->action_map().restore_defaults();
    options::save_key_map(engine::prefs(), m->action_map());
    refresh();
    // Also ends a wait in progress, so the next press is not bound over the restored defaults.
    stop("Default keys and buttons restored");
}

void KeyRow::describe(engine::Describer& d) {
    d.field("action", &KeyRow::action);
    d.method("ListenKey", &KeyRow::ListenKey);
    d.method("ListenPad", &KeyRow::ListenPad);
}

// The search starts at the parent, and the nearest page above the row wins. With none above, the
// row's buttons do nothing.
KeysPage* KeyRow::page() const {
    for (auto* t = transform().parent(); t; t = t->parent())
        if (auto* p = t->object().get_component<KeysPage>()) return p;
    return nullptr;
}

void KeyRow::ListenKey() {
    if (auto* p = page()) p->listen(action, false);
}

void KeyRow::ListenPad() {
    if (auto* p = page()) p->listen(action, true);
}

VELMORA_COMPONENT(KeysPage)
VELMORA_COMPONENT(KeyRow)

}  // namespace game
