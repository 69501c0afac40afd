#pragma once
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace game {

// Chained markers: the helicopter passing one hides it and shows the next.
class Nextobjtrue : public engine::Component {
public:
    static void describe(engine::Describer& d);
    engine::Ref<engine::SceneObject> nextobjtrue, prevobjfalse;
    void on_trigger_enter(const engine::Collision& other) override;
};

}  // namespace game
