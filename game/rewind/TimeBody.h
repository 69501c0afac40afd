#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "game/rewind/PointInTime.h"
#include "game/rewind/RingDeque.h"

namespace engine::physics {
class Rigidbody;
}

namespace game {

// Records where its object was at every physics step for the last
// `recordTime` seconds and, on request, plays that record backwards with the
// body kinematic, handing it back to physics when the record runs out.
class TimeBody : public engine::Component {
public:
    static void describe(engine::Describer& d);

    bool isRewinding = false;
    float recordTime = 5;
    RingDeque<PointInTime> pointsInTime;  // newest first
    engine::Ref<engine::physics::Rigidbody> rb;

    // The TimeBody that started last; the level controller rewinds it.
    static engine::Ref<TimeBody> instance_;

    void StartRewind();
    void StopRewind();

    void start() override;
    void fixed_update() override;

    // Samples kept besides the newest one: recordTime / step rounded to the
    // nearest integer, halves to the even neighbour. Never negative.
    static int recordLength(float recordTime, float step);

private:
    void Record();
    void Rewind();
};

}  // namespace game
