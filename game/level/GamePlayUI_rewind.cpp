// The crash-rewind operations of the level controller: the reset that every
// keeper and every way out of the level runs, the re-arming a second later,
// and the three per-frame steps that drive the rewind slider.
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/level/GamePlayUI.h"
#include "game/level/LevelServices.h"
#include "game/rewind/OnTenter1.h"
#include "game/rewind/RewindObjectsTimeKeeper.h"
#include "game/rewind/SliderIndex.h"
#include "game/rewind/TimeBody.h"
#include "game/common/show.h"

namespace game {

namespace {

// The slider is the rewind's clock: a full keeper record's newest frame.
constexpr float kSliderStart = 298;
constexpr float kSliderStepPerFrame = 5;
constexpr float kSliderEnd = 20;
constexpr double kRearmDelay = 1.0;

}  // namespace

void GamePlayUI::RewindPlayClickGM() {
    engine().set_time_scale(1);
    engine::log_info("Slider Increased");
    level_services::set_audio_paused(false);
    show(RewindSliderBtn, false);
    show(RewindPlayBtn, false);
    invoke("DElayPlay", kRearmDelay);
    if (auto* s = slider.get()) {
        s->set_max_value(kSliderStart);
        s->set_value(kSliderStart);
    }
    OnTenter1::rewindBool = false;
}

void GamePlayUI::DElayPlay() {
    engine().set_time_scale(1);
    // A body missing from the list must not keep the rewind from re-arming.
    for (auto& body : RewindRigidBody)
        if (auto* b = body.get()) b->constraints = 0;
    SaveLastPos = true;
}

void GamePlayUI::startrewind() {
    if (auto* body = TimeBody::instance_.get()) body->StartRewind();
    engine().set_time_scale(1);
}

void GamePlayUI::rewindPlaybackStep() {
    auto* s = slider.get();
    if (!reverisssng || !s || !(s->value > kSliderEnd)) return;
    engine::log_info("Rewind Clicked");
    s->set_value(s->value - kSliderStepPerFrame);
}

void GamePlayUI::rewindIndexStep() {
    if (SaveLastPos) return;
    auto* s = slider.get();
    if (!s) return;
    const int index = SliderIndex(s->value);
    for (auto& keeper : RewindObj)
        if (auto* k = keeper.get()) k->indexVal = index;
}

void GamePlayUI::crashDetectionStep() {
    if (!(OnTenter1::rewindBool && SaveLastPos)) return;
    show(RewindSliderBtn, false);
    show(RewindPlayBtn, true);
    engine().set_time_scale(0);
    // The second body is the one held in place while the player decides.
    if (RewindRigidBody.size() >= 2)
        if (auto* b = RewindRigidBody[1].get()) b->constraints = engine::physics::FreezeAll;
    SaveLastPos = false;
}

}  // namespace game
