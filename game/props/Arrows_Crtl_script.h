#pragma once
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace game {

// Guide arrows at a pickup: the way in gives way to the way on while the
// ambulance stands in the zone (in "Level2" only once the patient boarded).
class Arrows_Crtl_script : public engine::Component {
public:
    static void describe(engine::Describer& d);
    engine::Ref<engine::SceneObject> Arrow1, Arrow2;
    void start() override;
    void on_trigger_stay(const engine::Collision& other) override;
};

}  // namespace game
