#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace game {

// A landing circle: once the helicopter is inside, its horizontal position
// is locked so only climbing, descending and yawing remain; a finger hint
// points down.
class leCircTrigger : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::SceneObject> Heli;
    engine::Ref<engine::SceneObject> Helipos;
    engine::Ref<engine::SceneObject> Throtle;
    engine::Ref<engine::SceneObject> throtleDwn;
    engine::Ref<engine::SceneObject> downFinger;

    void delayfreez();
    void fingerOn();
    void OffFinger();

    void update() override;
    void on_trigger_enter(const engine::Collision& c) override;

    bool hint_scheduled() const { return OnceanimONEnter; }

private:
    bool OnceAnim = false;
    bool OnceanimONEnter = false;
    float AnimatValue = 1;
};

}  // namespace game
