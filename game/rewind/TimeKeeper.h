#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "game/rewind/EulerRecord.h"
#include "game/rewind/RingDeque.h"

namespace engine::physics {
class Rigidbody;
}
namespace engine::ui {
class Slider;
}

namespace game {

// Keeps the last frames of its object's pose and velocity; dragging the
// slider freezes the record and puts the object on the frame it picks.
class TimeKeeper : public engine::Component {
public:
    static void describe(engine::Describer& d);

    TimeKeeper();

    RingDeque<glm::vec3> positionVal;  // world positions, oldest first
    EulerRecord rotationVal;           // world Euler angles in degrees
    RingDeque<glm::vec3> velocityVal;  // linear velocities of rb
    int indexVal = 0;
    bool isRewinding = false;
    engine::Ref<engine::physics::Rigidbody> rb;
    int listLimit = 100;
    engine::Ref<engine::ui::Slider> slider;

    void Draging();

    void start() override;
    void update() override;

private:
    void place();
};

}  // namespace game
