/*
 * Sets up a level's time scale, spinner and buttons, and resumes play after a rewind.
 * RewindPlayClick() restarts time and sound at once, but the bodies in RewindRigidBody are
 * released later by DElayPlay().
 */
#include "game/level/GameManagerzz.h"

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/level/LevelServices.h"
#include "game/common/show.h"

namespace game {

namespace {
constexpr float kSliderRange = 498;
constexpr double kRearmDelay = 1.5;
}  // namespace

void GameManagerzz::describe(engine::Describer& d) {
    d.field("RewindRigidBody", &GameManagerzz::RewindRigidBody);
    d.field("slider", &GameManagerzz::slider);
    d.field("RewindSliderBtn", &GameManagerzz::RewindSliderBtn);
    d.field("RewindPlayBtn", &GameManagerzz::RewindPlayBtn);
    d.field("CamBtn", &GameManagerzz::CamBtn);
    d.method("RewindPlayClick", &GameManagerzz::RewindPlayClick);
    d.method("DElayPlay", &GameManagerzz::DElayPlay);
}

// The spinner is up before any start step of the scene runs; the menu stops it.
void GameManagerzz::awake() { level_services::start_busy_spinner(); }

void GameManagerzz::start() {
    engine().set_time_scale(1);
    level_services::start_busy_spinner();
    if (auto* s = slider.get()) s->set_min_value(1);
    show(CamBtn, true);
}

void GameManagerzz::RewindPlayClick() {
    engine().set_time_scale(1);
    level_services::set_audio_paused(false);
    show(RewindSliderBtn, false);
    show(RewindPlayBtn, false);
    // The bodies keep their constraints for this delay after the click. The string must match the
    // name registered in describe().
    invoke("DElayPlay", kRearmDelay);
    if (auto* s = slider.get()) {
        // The maximum is set first so that the value assigned next already lies within the range,
        // leaving the slider at its far end.
        s->set_max_value(kSliderRange);
        s->set_value(kSliderRange);
    }
}

// Zero clears every constraint flag, whichever were set before. Empty list entries are skipped.
void GameManagerzz::DElayPlay() {
    for (auto& body : RewindRigidBody)
        if (auto* b = body.get()) b->constraints = 0;
}

VELMORA_COMPONENT(GameManagerzz)

}  // namespace game
