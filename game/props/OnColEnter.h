#pragma once
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace game {

// A hazard: touching it with the player's vehicle fails the level, with a cry.
class OnColEnter : public engine::Component {
public:
    static void describe(engine::Describer& d);
    std::string ouch;  // the clip played on contact ("ouch" unless set)
    void start() override;
    void on_collision_enter(const engine::Collision& other) override;
};

}  // namespace game
