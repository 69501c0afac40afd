#include "game/rewind/TimeBody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs_store.h"
#include "game/common/Catalogue.h"

namespace game {

engine::Ref<TimeBody> TimeBody::instance_;

void TimeBody::describe(engine::Describer& d) {
    d.field("isRewinding", &TimeBody::isRewinding);
    d.field("recordTime", &TimeBody::recordTime);
    d.method("StartRewind", &TimeBody::StartRewind);
    d.method("StopRewind", &TimeBody::StopRewind);
}

int TimeBody::recordLength(float recordTime, float step) {
    if (!(step > 0)) return 0;
    const float quotient = recordTime / step;
    if (!(quotient > 0)) return 0;  // also NaN: an unset or negative length keeps one sample
    // nearbyint honours the default rounding mode, which rounds halves to even.
    const float r = std::nearbyint(quotient);
    return r >= 1e9f ? 1000000000 : int(r);
}

void TimeBody::start() {
    instance_.reset(this);
    pointsInTime.clear();
    // A very long record grows as it fills rather than claiming it all now.
    const auto wanted = std::size_t(recordLength(recordTime, engine().time().fixed_step)) + 1;
    pointsInTime.reserve(std::min<std::size_t>(wanted, 4096));
    rb.reset(get_component<engine::physics::Rigidbody>());
}

void TimeBody::fixed_update() {
    if (isRewinding)
        Rewind();
    else
        Record();
}

void TimeBody::Record() {
    const int r = recordLength(recordTime, engine().time().fixed_step);
    // One removal per step: a record made longer than a shortened recordTime
    // keeps its length.
    if (pointsInTime.size() > std::size_t(r)) pointsInTime.pop_back();
    pointsInTime.push_front(PointInTime(transform().position(), transform().rotation()));
}

void TimeBody::Rewind() {
    if (pointsInTime.empty()) {
        StopRewind();
        return;
    }
    const PointInTime& p = pointsInTime.front();
    transform().set_position_and_rotation(p.position, p.rotation);
    pointsInTime.pop_front();
}

void TimeBody::StartRewind() {
    isRewinding = true;
    if (rb) rb->is_kinematic = true;
    engine::prefs().set_int(catalogue::keys::HTD, 5);
}

void TimeBody::StopRewind() {
    isRewinding = false;
    if (rb) {
        rb->is_kinematic = false;
        rb->constraints = 0;
        // Velocities are not part of the record: physics takes the body over
        // at rest, not with the speed of the playback's backward steps.
        rb->set_velocity(glm::vec3(0.0f));
        rb->set_angular_velocity(glm::vec3(0.0f));
    }
}

VELMORA_COMPONENT(TimeBody)
VELMORA_STATIC_RESET(TimeBody) { TimeBody::instance_.reset(); }

}  // namespace game
