#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/input/action_map.h"

namespace game {

// The small key letters on the on-screen pads: a touch player sees icons
// only; once one of `keys` is pressed on a real keyboard the letters show,
// and a touch on the screen hides them again. The letters are the objects
// named `hint_name` below this one, found by name so that the pads can sit
// under any parent in any scene. Each letter names the default key of one of
// `keys`; it shows, and listens for, the key the player has bound in its place.
class KeyboardHints : public engine::Component {
public:
    static void describe(engine::Describer& d);

    std::string hint_name = "KeyHint";
    std::vector<int> keys;
    std::string group = "Helicopter";  // whose bindings the letters follow

    void start() override;
    void update() override;

    bool showing() const { return showing_; }

private:
    void apply(bool on);
    engine::input::ActionGroup group_value() const;
    engine::input::ActionGroup group_ = engine::input::ActionGroup::Helicopter;  // `group`, read at start
    std::vector<engine::Ref<engine::SceneObject>> hints_;
    std::vector<int> hint_codes_;  // the game key code each letter stands for, 0 for none
    bool showing_ = false;
};

}  // namespace game
