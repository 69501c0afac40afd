#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::input {

// Which vehicle the player is at: a key may do one thing in the helicopter
// and another at the wheel, so bindings only clash inside one group (and with
// the general ones, which work everywhere).
enum class ActionGroup { General, Helicopter, Ambulance };

// One thing the player can do, with the key and gamepad button it starts on.
// The default key is also the action's name inside the game: components ask
// for "key 119 held" and the map answers for whatever key the player chose.
struct ActionInfo {
    std::string id;     // "heli.forward": also names its saved keys
    std::string label;  // shown on the key page
    ActionGroup group = ActionGroup::General;
    int default_key = 0;
    int default_button = -1;  // -1: no button
};

// Every remappable action, in the order the key page lists them.
const std::vector<ActionInfo>& action_catalogue();
const char* group_name(ActionGroup g);

// The player's keys and buttons for every action. Binding a key or button
// that another action of a clashing group holds swaps the two, so nothing is
// ever left on two actions or on none.
class ActionMap {
public:
    ActionMap();

    struct Binding {
        const ActionInfo* info = nullptr;
        int key = 0;
        int button = -1;
    };
    const std::vector<Binding>& bindings() const { return bindings_; }
    const Binding* find(std::string_view id) const;

    // The action that gave up `key` (or `button`) to `id` and took id's old
    // one; nullopt when there was no clash. False from the *_ok versions when
    // `id` is unknown or the value is out of range.
    struct Result {
        bool ok = false;
        std::string swapped_with;  // "" when nothing clashed
    };
    Result bind_key(std::string_view id, int key);
    Result bind_button(std::string_view id, int button);
    void restore_defaults();
    bool is_default() const;

    // The key the player presses for the game's key code `code` while
    // `group` is active; codes that name no action are keys themselves.
    int physical_key(int code, ActionGroup group) const;
    // Game key codes held through a gamepad button.
    std::vector<int> codes_for_button(int button, ActionGroup group) const;

private:
    Binding* find_mut(std::string_view id);
    static bool clashes(ActionGroup a, ActionGroup b);
    std::vector<Binding> bindings_;
};

}  // namespace engine::input
