#include "game/rewind/RewindObjectsTimeKeeper.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/rewind/OnTenter1.h"

namespace game {

float RewindObjectsTimeKeeper::CountTime = 0;
unsigned RewindObjectsTimeKeeper::Playbacks = 0;

void RewindObjectsTimeKeeper::describe(engine::Describer& d) {
    d.field("indexVal", &RewindObjectsTimeKeeper::indexVal);
    d.method("Draging", &RewindObjectsTimeKeeper::Draging);
    d.method("RewindPlayClick", &RewindObjectsTimeKeeper::RewindPlayClick);
    d.method("ReverseOn", &RewindObjectsTimeKeeper::ReverseOn);
}

RewindObjectsTimeKeeper::RewindObjectsTimeKeeper() {
    // A full record plus the frames a rewind adds before the oldest are
    // dropped again (about a second's worth), without reallocating.
    const auto room = std::size_t(listLimit) + 100;
    positionVal.reserve(room);
    rotationVal.reserve(room);
    velocityVal.reserve(room);
}

void RewindObjectsTimeKeeper::start() {
    GamplayScript.reset(engine().first<RewindHost>());
    rb.reset(get_component<engine::physics::Rigidbody>());
    indexVal = 0;
    RewindPlayClick();
    if (GamplayScript) GamplayScript->set_rewind_playing(false);
    // A crash in the first moments of a level is cleared by this second reset.
    invoke("RewindPlayClick", 1.5);
    CountTime = 0;
}

void RewindObjectsTimeKeeper::update() {
    playbackStep();
    // Nothing is recorded while a rewind is pending or playing.
    if (OnTenter1::rewindBool) return;
    record();
}

void RewindObjectsTimeKeeper::playbackStep() {
    // Without a level controller there is no rewind to play: the keeper only records.
    RewindHost* gp = GamplayScript.get();
    engine::ui::Slider* slider = gp ? gp->rewind_slider() : nullptr;
    if (!gp || !gp->rewind_playing() || !slider) return;
    if (slider->value > 20) {
        CountTime += engine().time().delta;
        place();
        engine().set_time_scale(1);
        if (CountTime >= 1) endPlayback();
    } else {
        // The slider ran out before the shared clock did (one keeper at a
        // high frame rate): end here, or the level would stay stuck mid-rewind.
        endPlayback();
    }
}

void RewindObjectsTimeKeeper::endPlayback() {
    RewindPlayClick();
    reverseFollows_ = Playbacks;
    invoke("ReverseOn", 4.0);
}

void RewindObjectsTimeKeeper::record() {
    positionVal.push_back(transform().local_position());
    rotationVal.push_back(transform().local_rotation());
    velocityVal.push_back(rb ? rb->velocity() : glm::vec3(0.0f));
    if (indexVal < listLimit) ++indexVal;
    if (indexVal >= listLimit) {
        positionVal.pop_front();
        rotationVal.pop_front();
        velocityVal.pop_front();
    }
}

void RewindObjectsTimeKeeper::place() {
    if (indexVal <= 0) return;
    const std::size_t shortest = std::min({positionVal.size(), rotationVal.size(), velocityVal.size()});
    // Too short a record has no frame to fall back on when the slider points past it.
    if (shortest < std::size_t(kShortRecordBack)) return;
    // Past the end of a list, the frame 35 before its newest stands in.
    auto index_in = [this](std::size_t size) {
        const auto i = std::size_t(indexVal);
        return i < size ? i : size - std::size_t(kShortRecordBack);
    };
    transform().set_local_position(positionVal[index_in(positionVal.size())]);
    transform().set_local_euler_angles(rotationVal[index_in(rotationVal.size())]);
    if (rb) rb->set_velocity(velocityVal[index_in(velocityVal.size())]);
    // A jump back in time: the renderer must not blend from the old pose.
    engine().reset_interpolation();
}

void RewindObjectsTimeKeeper::Draging() {
    if (!GamplayScript) return;
    if (!GamplayScript->rewind_playing()) {
        // A new playback: the clock of one that ended less than 4 s ago has
        // not been wound back yet, and would end this one in its first frame.
        ++Playbacks;
        CountTime = 0;
    }
    GamplayScript->set_rewind_playing(true);
}

void RewindObjectsTimeKeeper::RewindPlayClick() {
    indexVal = 0;
    engine().set_time_scale(1);
    OnTenter1::rewindBool = false;
    if (GamplayScript) {
        GamplayScript->RewindPlayClickGM();
        GamplayScript->set_rewind_playing(false);
    }
    if (rb) rb->constraints = 0;
}

void RewindObjectsTimeKeeper::ReverseOn() {
    engine::log_info("reverse comp");
    // Left over from a playback that a later one has replaced: the later one
    // runs to its own end, with the clock it started afresh.
    if (reverseFollows_ != Playbacks) return;
    if (GamplayScript) GamplayScript->set_rewind_playing(false);
    CountTime -= 1;
}

VELMORA_COMPONENT(RewindObjectsTimeKeeper)
VELMORA_STATIC_RESET(RewindObjectsTimeKeeper) {
    RewindObjectsTimeKeeper::CountTime = 0;
    RewindObjectsTimeKeeper::Playbacks = 0;
}

}  // namespace game
