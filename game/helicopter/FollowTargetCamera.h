#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace game {

// A camera rig that glides after Target and turns to its horizontal heading,
// in step with physics so the followed body never jitters against it.
class FollowTargetCamera : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::SceneObject> Target;
    float PositionFolowForce = 5;
    float RotationFolowForce = 5;

    void fixed_update() override;
};

}  // namespace game
