#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace game {

// Marks on the level-select buttons: a tick on each cleared level and, for
// levels with a countdown, the best time left. The menu scene loads afresh
// after every level, so reading the saved state once at start is enough.
// Each button may hold a child "Cleared" (shown when cleared) and a child
// "Best" with a text (shown when a best time is saved).
class LevelBadges : public engine::Component {
public:
    static void describe(engine::Describer& d);

    std::vector<engine::Ref<engine::SceneObject>> buttons;
    std::vector<std::string> scenes;  // the scene each button loads, in the same order

    void start() override;
};

}  // namespace game
