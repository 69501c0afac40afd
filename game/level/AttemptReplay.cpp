/*
 * Connects the replay buttons to the engine's ReplayDesk. update() keeps their visibility in step
 * with the desk, and each click handler looks the desk up again before using its callbacks.
 */
#include "game/level/AttemptReplay.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/replay_desk.h"
#include "engine/ui/text.h"

namespace game {

void AttemptReplay::describe(engine::Describer& d) {
    d.field("watchButton", &AttemptReplay::watchButton);
    d.field("saveButton", &AttemptReplay::saveButton);
    d.field("status", &AttemptReplay::status);
    d.method("WatchReplay", &AttemptReplay::WatchReplay);
    d.method("SaveReplay", &AttemptReplay::SaveReplay);
}

void AttemptReplay::update() {
    // Asked every frame, so the buttons follow a desk that becomes available, or stops being so,
    // while the screen is open.
    auto* desk = engine().module<engine::ReplayDesk>();
    const bool on = desk && desk->available();
    for (auto* b : {watchButton.get(), saveButton.get()})
        if (b && b->active_self() != on) b->set_active(on);
}

void AttemptReplay::WatchReplay() {
    auto* desk = engine().module<engine::ReplayDesk>();
    if (desk && desk->available() && desk->watch) desk->watch();
}

void AttemptReplay::SaveReplay() {
    auto* desk = engine().module<engine::ReplayDesk>();
    if (!desk || !desk->available() || !desk->save) return;
    std::string error;
    auto file = desk->save(error);
    // The player sees just the file name, while the log gets the full path. A failure sends the
    // same text, with its reason, to both.
    const std::string text = file ? "Replay saved: " + file->filename().string() : "Replay not saved: " + error;
    engine::log_info(file ? "Replay saved to " + file->string() : text);
    if (auto* t = status.get()) t->set_text(text);
}

VELMORA_COMPONENT(AttemptReplay)

}  // namespace game
