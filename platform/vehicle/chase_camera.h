#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Describer;
class SceneObject;
}  // namespace engine

namespace platform::vehicle {

// Follows a target from behind at `distance` and `height`, easing after its
// heading, and pulls in when a wall stands between the two. Put it on the
// camera object; it works the same detached or under a parent.
class ChaseCamera : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::SceneObject> target;
    float distance = 10;
    float height = 5;
    float look_height = 1.0f;      // aimed this far above the target's origin
    float heading_damping = 3.0f;  // per second
    float height_damping = 2.0f;
    float position_damping = 8.0f;  // per second, 0 = snap
    float wall_margin = 0.3f;       // metres kept off a wall in the way

    // No parent afterwards, world pose kept.
    void detach_from_parent();
    // Jumps to the resting pose behind the target (after a teleport).
    void snap();

    void late_update() override;

private:
    void place(float dt, bool jump);
    float heading_ = 0;  // radians about world up
    float current_height_ = 0;
    bool placed_ = false;
};

}  // namespace platform::vehicle
