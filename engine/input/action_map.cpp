/*
 * Keeps the table of remappable actions and the player's current key and button for each one. The
 * constructor copies the catalogue's defaults into bindings_, and the bind methods then change
 * single entries, swapping with a clashing action. An action's default key doubles as its fixed
 * game code, so lookups match on the default and answer with the current binding. physical_key
 * goes from game code to chosen key, and codes_for_button goes from gamepad button back to game
 * codes.
 */
#include "engine/input/action_map.h"

#include "engine/input/key_codes.h"

namespace engine::input {

const std::vector<ActionInfo>& action_catalogue() {
    using G = ActionGroup;
    // Built once on the first call and never changed, so the ActionInfo pointers kept in the
    // bindings stay valid. Default keys repeat across groups (W is both heli.forward and
    // amb.accelerate), which is why lookups by code also need the group.
    static const std::vector<ActionInfo> kActions = {
        {"heli.speed_up", "Speed up", G::Helicopter, key::Space, pad::ButtonA},
        {"heli.speed_down", "Speed down", G::Helicopter, key::C, pad::ButtonB},
        {"heli.forward", "Forward", G::Helicopter, key::W, -1},
        {"heli.back", "Back", G::Helicopter, key::S, -1},
        {"heli.left", "Bank left", G::Helicopter, key::A, -1},
        {"heli.right", "Bank right", G::Helicopter, key::D, -1},
        {"heli.turn_left", "Turn left", G::Helicopter, key::Q, pad::LeftShoulder},
        {"heli.turn_right", "Turn right", G::Helicopter, key::E, pad::RightShoulder},
        {"heli.climb", "Climb", G::Helicopter, key::Up, pad::DpadUp},
        {"heli.descend", "Descend", G::Helicopter, key::Down, pad::DpadDown},
        {"heli.yaw_left", "Yaw left", G::Helicopter, key::Left, pad::DpadLeft},
        {"heli.yaw_right", "Yaw right", G::Helicopter, key::Right, pad::DpadRight},
        {"heli.throttle_up", "Throttle up", G::Helicopter, key::R, pad::ButtonY},
        {"heli.throttle_down", "Throttle down", G::Helicopter, key::F, pad::ButtonX},
        {"heli.music", "Music on", G::Helicopter, key::M, -1},
        {"amb.accelerate", "Accelerate", G::Ambulance, key::W, pad::DpadUp},
        {"amb.brake", "Brake / reverse", G::Ambulance, key::S, pad::DpadDown},
        {"amb.steer_left", "Steer left", G::Ambulance, key::A, pad::DpadLeft},
        {"amb.steer_right", "Steer right", G::Ambulance, key::D, pad::DpadRight},
        {"amb.handbrake", "Handbrake", G::Ambulance, key::Space, pad::ButtonA},
        {"general.pause", "Pause", G::General, key::Escape, pad::ButtonStart},
        {"general.screenshot", "Screenshot", G::General, key::G, -1},
    };
    return kActions;
}

const char* group_name(ActionGroup g) {
    switch (g) {
        case ActionGroup::Helicopter:
            return "Helicopter";
        case ActionGroup::Ambulance:
            return "Ambulance";
        // Shares the final return, which also covers a value outside the enum.
        case ActionGroup::General:
            break;
    }
    return "General";
}

ActionMap::ActionMap() {
    for (auto& a : action_catalogue()) bindings_.push_back({&a, a.default_key, a.default_button});
}

const ActionMap::Binding* ActionMap::find(std::string_view id) const {
    for (auto& b : bindings_)
        if (b.info->id == id) return &b;
    return nullptr;
}

ActionMap::Binding* ActionMap::find_mut(std::string_view id) {
    return const_cast<Binding*>(static_cast<const ActionMap*>(this)->find(id));
}

bool ActionMap::clashes(ActionGroup a, ActionGroup b) {
    return a == b || a == ActionGroup::General || b == ActionGroup::General;
}

ActionMap::Result ActionMap::bind_key(std::string_view id, int key) {
    Binding* self = find_mut(id);
    // An unknown id or a key of zero or below changes nothing and returns ok = false.
    if (!self || key <= 0) return {};
    Result r{true, {}};
    for (auto& other : bindings_)
        if (&other != self && other.key == key && clashes(other.info->group, self->info->group)) {
            // The other action takes the old key before self->key is overwritten below. With
            // defaults, binding heli.forward to Up gives heli.climb W; amb.accelerate keeps its
            // own W because the two vehicle groups don't clash.
            other.key = self->key;
            r.swapped_with = other.info->id;
            break;
        }
    self->key = key;
    return r;
}

ActionMap::Result ActionMap::bind_button(std::string_view id, int button) {
    Binding* self = find_mut(id);
    if (!self || button < -1 || button >= pad::ButtonCount) return {};
    Result r{true, {}};
    // -1 unbinds the button and skips the swap, since several actions may have no button at once.
    // A swap can also hand out -1: giving ButtonA to heli.forward leaves heli.speed_up without
    // one.
    if (button >= 0)
        for (auto& other : bindings_)
            if (&other != self && other.button == button && clashes(other.info->group, self->info->group)) {
                other.button = self->button;
                r.swapped_with = other.info->id;
                break;
            }
    self->button = button;
    return r;
}

void ActionMap::restore_defaults() {
    for (auto& b : bindings_) {
        b.key = b.info->default_key;
        b.button = b.info->default_button;
    }
}

bool ActionMap::is_default() const {
    for (auto& b : bindings_)
        if (b.key != b.info->default_key || b.button != b.info->default_button) return false;
    return true;
}

// After heli.forward and heli.climb have swapped keys, code W gives Up and code Up gives W in the
// helicopter, while W at the wheel still gives W.
int ActionMap::physical_key(int code, ActionGroup group) const {
    for (auto& b : bindings_)
        if (b.info->default_key == code && (b.info->group == group || b.info->group == ActionGroup::General))
            return b.key;
    return code;
}

// The results are default keys, not the player's chosen ones, so they can be compared directly
// with the codes the game asks for. The button >= 0 test keeps -1 from matching the actions that
// have no button.
std::vector<int> ActionMap::codes_for_button(int button, ActionGroup group) const {
    std::vector<int> out;
    for (auto& b : bindings_)
        if (b.button == button && button >= 0 && (b.info->group == group || b.info->group == ActionGroup::General))
            out.push_back(b.info->default_key);
    return out;
}

}  // namespace engine::input
