#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace game {

// Turns its object to face Target, gliding when smooth, at once otherwise.
// Runs after every per-frame update so a target moved this frame is seen.
class LookAtTargetController : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::SceneObject> Target;
    bool smooth = true;
    float damping = 6;

    void late_update() override;
};

}  // namespace game
