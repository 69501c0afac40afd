#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine::ui {
class Text;
}

namespace game {

// The options page that lists every action with its key and gamepad button.
// Its rows are children of `list` named by action id, each with a KeyRow
// and the texts "Key/Label" and "Pad/Label". Pressing a row's key or button
// waits for the player's new one (Escape or six seconds give up), binds it,
// swapping with the action that had it, and saves the map at once.
class KeysPage : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::SceneObject> list;
    engine::Ref<engine::ui::Text> message;
    float listen_seconds = 6;

    void on_enable() override;
    void on_disable() override;
    void update() override;

    void RestoreDefaults();
    void listen(const std::string& action, bool pad);
    bool listening() const { return !action_.empty(); }

    void refresh();

private:
    void stop(const std::string& text);
    void say(const std::string& text);

    std::string action_;
    bool pad_ = false;
    float waited_ = 0;
    std::uint64_t started_frame_ = 0;
    std::uint64_t stopped_frame_ = 0;
    bool unblock_next_frame_ = false;
};

// One row of the key page: its two buttons call ListenKey / ListenPad.
class KeyRow : public engine::Component {
public:
    static void describe(engine::Describer& d);
    std::string action;
    void ListenKey();
    void ListenPad();

private:
    KeysPage* page() const;
};

}  // namespace game
