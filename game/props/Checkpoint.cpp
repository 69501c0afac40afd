/*
 * Logs a line on each trigger entry, then raises CheckpointActivated if it has subscribers,
 * without checking what entered.
 */
#include "game/props/Checkpoint.h"

#include "engine/core/log.h"

namespace game {

void Checkpoint::describe(engine::Describer&) {}

void Checkpoint::on_trigger_enter(const engine::Collision&) {
    engine::log_info("Activate");
    if (CheckpointActivated.size() > 0) CheckpointActivated.raise();
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::Checkpoint, "Checkpoint")
