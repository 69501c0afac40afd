/*
 * Turns an Escape press into Pause() on the GamePlayUI of the same object, provided time runs now
 * and also ran at the previous update.
 */
#include "game/level/PauseShortcut.h"

#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "game/level/GamePlayUI.h"

namespace game {

void PauseShortcut::describe(engine::Describer&) {}

void PauseShortcut::update() {
    const bool frozen = engine().time().time_scale == 0.0f;
    const bool was_frozen = was_frozen_;
    // Stored before the early return, so the flag stays current on every update.
    was_frozen_ = frozen;
    if (frozen || was_frozen || !engine::input::key_down(engine::input::key::Escape)) return;
    auto* ui = get_component<GamePlayUI>();
    if (ui && !ui->IsAlreadyPaused) ui->Pause();
}

VELMORA_COMPONENT(PauseShortcut)

}  // namespace game
