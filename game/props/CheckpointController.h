#pragma once
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/reflection.h"
#include "game/props/Checkpoint.h"

namespace game {

class LookAtTargetController;

// Walks a route of checkpoints in order, pointing an arrow at the current one.
class CheckpointController : public engine::Component {
public:
    static void describe(engine::Describer& d);
    std::vector<engine::Ref<Checkpoint>> CheckpointsList;
    engine::Ref<LookAtTargetController> Arrow;
    engine::Ref<Checkpoint> CurrentCheckpoint;
    int CheckpointId = 0;

    void start() override;
    void on_destroy() override;
    // The current checkpoint reported its activation.
    void CheckpointActivated();

private:
    void make_current(Checkpoint& c);
    void release_current();
    engine::Event<>::Token token_ = 0;
};

}  // namespace game
