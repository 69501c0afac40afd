#include "platform/vehicle/camera_manager.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "platform/vehicle/chase_camera.h"

namespace platform::vehicle {

void OrbitCamera::describe(engine::Describer& d) {
    d.field("target", &OrbitCamera::target);
    d.field("distance", &OrbitCamera::distance);
    d.field("height", &OrbitCamera::height);
    d.field("degrees_per_second", &OrbitCamera::degrees_per_second);
}

void OrbitCamera::late_update() {
    engine::SceneObject* t = target.get();
    if (!t) return;
    angle_ = std::fmod(angle_ + glm::radians(degrees_per_second) * engine().time().delta, 2.0f * float(M_PI));
    const glm::vec3 centre = t->transform().position();
    transform().set_position(centre + glm::vec3(std::sin(angle_) * distance, height, std::cos(angle_) * distance));
    transform().look_at(centre + glm::vec3(0, 1, 0));
}

void CameraManager::describe(engine::Describer& d) {
    d.field("mode", &CameraManager::mode);
    d.field("target", &CameraManager::target);
    d.field("chase_camera", &CameraManager::chase_camera);
    d.field("orbit_camera", &CameraManager::orbit_camera);
    d.field("cameras", &CameraManager::cameras);
    d.method("change_camera", &CameraManager::change_camera);
}

void CameraManager::change_camera() {
    if (!target) return;
    mode = (mode + 1 > 4 || mode < 0) ? 0 : mode + 1;
    show_mode();
}

void CameraManager::show_mode() {
    for (std::size_t i = 1; i < cameras.size(); ++i)
        if (cameras[i]) cameras[i]->set_active(int(i) == mode);
    if (OrbitCamera* orbit = orbit_camera.get()) {
        orbit->set_enabled(mode == 4);
        if (mode == 4) {
            orbit->target = target;
            orbit->object().set_active(true);
        }
    }
    if (ChaseCamera* chase = chase_camera.get()) {
        if (mode == 0) {
            chase->detach_from_parent();
            chase->object().set_active(true);
            chase->set_enabled(true);
        } else {
            chase->set_enabled(false);
        }
    }
}

}  // namespace platform::vehicle

VELMORA_COMPONENT_NAMED(platform::vehicle::OrbitCamera, "OrbitCamera")
VELMORA_COMPONENT_NAMED(platform::vehicle::CameraManager, "CameraManager")
