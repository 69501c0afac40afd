#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace game {

// Re-parents scene objects when the airlift's tagged objects touch it.
class newHelilevel1 : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::SceneObject> AnimHeli;
    engine::Ref<engine::SceneObject> RealHeli;
    engine::Ref<engine::SceneObject> HeliCanvas;
    engine::Ref<engine::SceneObject> Slider;

    void Offcontrol();
    void on_trigger_enter(const engine::Collision& c) override;
};

}  // namespace game
