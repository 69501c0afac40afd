#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "game/rewind/EulerRecord.h"
#include "game/rewind/RewindHost.h"
#include "game/rewind/RingDeque.h"

namespace engine::physics {
class Rigidbody;
}

namespace game {

// One per object that takes part in the crash rewind: records the object's
// local pose and velocity every frame and, while the rewind plays, shows the
// recorded frame the level's rewind slider points at.
class RewindObjectsTimeKeeper : public engine::Component {
public:
    static void describe(engine::Describer& d);

    RewindObjectsTimeKeeper();

    RingDeque<glm::vec3> positionVal;  // positions relative to the parent, oldest first
    EulerRecord rotationVal;           // local Euler angles in degrees
    RingDeque<glm::vec3> velocityVal;  // linear velocities of rb
    int indexVal = 0;
    engine::Ref<engine::physics::Rigidbody> rb;
    int listLimit = 300;
    engine::Ref<RewindHost> GamplayScript;  // the level controller

    // The playback clock, in seconds of scaled time, summed over all keepers.
    static float CountTime;
    // Playbacks started in this level run; a ReverseOn knows the one it follows.
    static unsigned Playbacks;

    void Draging();
    void RewindPlayClick();
    void ReverseOn();

    void start() override;
    void update() override;

    // A recorded frame needs this many frames behind the newest one when the
    // slider points past the record.
    static constexpr int kShortRecordBack = 35;

private:
    void playbackStep();
    void place();
    void record();
    void endPlayback();
    unsigned reverseFollows_ = 0;
};

}  // namespace game
