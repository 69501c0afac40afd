/*
 * Target is public and registered through describe(); it must be set before the first update()
 * reads its position.
 */
#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace game {

// Keeps its object facing Target.
class lookatarget : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::SceneObject> Target;

    void update() override;
};

}  // namespace game
