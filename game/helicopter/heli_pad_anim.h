#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace game {

// Starts the helipad's animation when the player arrives.
class heli_pad_anim : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::SceneObject> HeliPad;

    void on_trigger_enter(const engine::Collision& c) override;
};

}  // namespace game
