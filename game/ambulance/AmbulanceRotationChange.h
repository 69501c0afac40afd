#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace game {

// Switched on by a level's script: reveals the route and lines the ambulance up on it.
class AmbulanceRotationChange : public engine::Component {
public:
    static void describe(engine::Describer& d);
    engine::Ref<engine::SceneObject> ambo;
    engine::Ref<engine::SceneObject> Path;
    void on_enable() override;
};

}  // namespace game
