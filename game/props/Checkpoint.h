#pragma once
#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/reflection.h"

namespace game {

// A route marker: reports any collider entering it.
class Checkpoint : public engine::Component {
public:
    static void describe(engine::Describer& d);
    engine::Event<> CheckpointActivated;
    void on_trigger_enter(const engine::Collision& other) override;
};

}  // namespace game
