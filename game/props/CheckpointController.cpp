/*
 * Shows the checkpoints of a list one at a time and listens only to the current one. Its event
 * calls back into the controller, which advances CheckpointId and either moves on to the next
 * entry or, past the last, hides the arrow. token_ belongs to the subscription on
 * CurrentCheckpoint, so the two must change together.
 */
#include "game/props/CheckpointController.h"

#include "game/helicopter/LookAtTargetController.h"

namespace game {

void CheckpointController::describe(engine::Describer& d) {
    d.field("CheckpointsList", &CheckpointController::CheckpointsList);
    d.field("Arrow", &CheckpointController::Arrow);
    d.field("CheckpointId", &CheckpointController::CheckpointId);
}

void CheckpointController::start() {
    if (CheckpointsList.empty()) return;
    for (auto& c : CheckpointsList)
        if (c) c->object().set_active(false);
    CheckpointId = 0;
    make_current(*CheckpointsList[0]);
}

void CheckpointController::release_current() {
    if (Checkpoint* cur = CurrentCheckpoint.get()) {
        cur->object().set_active(false);
        cur->CheckpointActivated.unsubscribe(token_);
    }
    token_ = 0;
}

void CheckpointController::make_current(Checkpoint& c) {
    // Has to come first: it needs the old checkpoint and its token to unsubscribe, and both are
    // overwritten below.
    release_current();
    CurrentCheckpoint.reset(&c);
    // The checkpoint may outlive this controller's interest: the handler checks it is still alive.
    engine::Ref<CheckpointController> self(this);
    token_ = c.CheckpointActivated.subscribe([self] {
        if (CheckpointController* me = self.get()) me->CheckpointActivated();
    });
    Arrow->Target.reset(&c.object());
    c.object().set_active(true);
}

void CheckpointController::CheckpointActivated() {
    CheckpointId += 1;
    // With three entries the ids run 0, 1, 2; the third activation makes the id 3 and ends the
    // route.
    if (CheckpointId >= int(CheckpointsList.size())) {
        release_current();
        Arrow->object().set_active(false);  // the route is done
        return;
    }
    make_current(*CheckpointsList[std::size_t(CheckpointId)]);
}

void CheckpointController::on_destroy() {
    if (Checkpoint* cur = CurrentCheckpoint.get()) cur->CheckpointActivated.unsubscribe(token_);
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::CheckpointController, "CheckpointController")
