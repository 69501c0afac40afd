#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace game {

class HelicopterController;

// Hands the helicopter body's contacts to its flight controller, which must
// keep its resting flag up to date even while another component has
// switched it off. The controller adds one to its object at wake-up.
class HeliContactRelay : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<HelicopterController> controller;

    void on_collision_enter(const engine::Collision& c) override;
    void on_collision_exit(const engine::Collision& c) override;
};

}  // namespace game
