#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Describer;
class SceneObject;
}  // namespace engine

namespace platform::vehicle {

class ChaseCamera;

// Slowly circles a target: the fifth view of the camera manager.
class OrbitCamera : public engine::Component {
public:
    static void describe(engine::Describer& d);
    engine::Ref<engine::SceneObject> target;
    float distance = 12;
    float height = 4;
    float degrees_per_second = 20;
    void late_update() override;

private:
    float angle_ = 0;
};

// Cycles the driving views: mode 0 the chase camera, 1..3 the cameras listed
// in `cameras` (mounted on the vehicle), 4 the orbit camera.
class CameraManager : public engine::Component {
public:
    static void describe(engine::Describer& d);

    int mode = 0;                             // 0..4
    engine::Ref<engine::SceneObject> target;  // the vehicle; nothing happens without one
    engine::Ref<ChaseCamera> chase_camera;
    engine::Ref<OrbitCamera> orbit_camera;
    // Camera objects of modes 1..4 at indices 1..4 (index 0 unused, may be null).
    std::vector<engine::Ref<engine::SceneObject>> cameras;

    // No target: nothing. Otherwise the next mode (4 wraps to 0) takes over.
    void change_camera();

private:
    void show_mode();
};

}  // namespace platform::vehicle
