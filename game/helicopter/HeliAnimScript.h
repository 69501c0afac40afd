#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace game {

// A cut-scene: an animated helicopter arrives while the player's vehicle is
// held still, then the flyable helicopter takes its place.
class HeliAnimScript : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::SceneObject> Helicopter;
    engine::Ref<engine::SceneObject> HeliViewCmera;
    engine::Ref<engine::SceneObject> MainCamera;
    engine::Ref<engine::SceneObject> realhelicptr;
    engine::Ref<engine::SceneObject> hellipad;
    engine::Ref<engine::SceneObject> Distin_1;
    engine::Ref<engine::SceneObject> player;

    engine::Routine CameraAnim();
    engine::Routine heliTriger();

    bool opened() const { return Once; }

    void on_enable() override;
    void on_trigger_enter(const engine::Collision& c) override;

private:
    bool Once = false;
};

}  // namespace game
