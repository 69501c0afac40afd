/*
 * Places a camera behind a target and turns it to face a point look_height above the target's
 * origin. late_update and snap both go through place: the first passes the frame time, the second
 * asks for an immediate jump. heading_ and current_height_ carry the eased pose from frame to
 * frame, and placed_ makes the first frame with a target jump instead of gliding in from wherever
 * the camera stood.
 */
#include "platform/vehicle/chase_camera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"

namespace platform::vehicle {

void ChaseCamera::describe(engine::Describer& d) {
    d.field("target", &ChaseCamera::target);
    d.field("distance", &ChaseCamera::distance);
    d.field("height", &ChaseCamera::height);
    d.field("look_height", &ChaseCamera::look_height);
    d.field("heading_damping", &ChaseCamera::heading_damping);
    d.field("height_damping", &ChaseCamera::height_damping);
    d.field("position_damping", &ChaseCamera::position_damping);
    d.field("wall_margin", &ChaseCamera::wall_margin);
    d.method("detach_from_parent", &ChaseCamera::detach_from_parent);
    d.method("snap", &ChaseCamera::snap);
}

void ChaseCamera::detach_from_parent() { transform().set_parent(nullptr, true); }

void ChaseCamera::snap() { place(0, true); }

void ChaseCamera::late_update() { place(engine().time().delta, !placed_); }

namespace {
// Share of the remaining gap to close in this step, so the motion doesn't depend on the frame
// rate: rate 3 and dt 0.1 give 1 - exp(-0.3), about 0.26. A rate of 0 or less closes the whole gap
// at once.
float ease(float dt, float rate) { return rate <= 0 ? 1.0f : 1.0f - std::exp(-rate * dt); }
float wrap_angle(float a) { return std::remainder(a, 2.0f * float(M_PI)); }
}  // namespace

void ChaseCamera::place(float dt, bool jump) {
    engine::SceneObject* t = target.get();
    if (!t) return;
    const auto& tt = t->transform();
    const glm::vec3 fwd = tt.forward();
    const float want_heading = std::atan2(fwd.x, fwd.z);
    const float want_height = tt.position().y + height;
    if (jump) {
        heading_ = want_heading;
        current_height_ = want_height;
    } else {
        // Wrapping the difference turns the short way round: from 170 to -170 degrees it is +20,
        // not -340.
        heading_ = wrap_angle(heading_ + wrap_angle(want_heading - heading_) * ease(dt, heading_damping));
        current_height_ += (want_height - current_height_) * ease(dt, height_damping);
    }
    const glm::vec3 pivot = tt.position() + glm::vec3(0, look_height, 0);
    glm::vec3 wanted = tt.position() - glm::vec3(std::sin(heading_), 0, std::cos(heading_)) * distance;
    wanted.y = current_height_;

    // A building between the target and the camera: come in front of it.
    if (auto* physics = engine().module<engine::physics::PhysicsModule>()) {
        const glm::vec3 ray = wanted - pivot;
        const float len = glm::length(ray);
        engine::physics::RaycastHit hit;
        if (len > 1e-3f && physics->raycast(pivot, ray, len, hit)) {
            const bool own = &hit.object->transform() == &tt || hit.object->transform().is_child_of(tt) ||
                             (hit.rigidbody && &hit.rigidbody->object() == t);
            // With a hit at 4 m and a margin of 0.3 the camera goes 3.7 m from the pivot. A hit on
            // the target itself leaves the wanted spot alone.
            if (!own) wanted = pivot + ray / len * std::max(hit.distance - wall_margin, 0.5f);
        }
    }
    auto& me = transform();
    const glm::vec3 at = jump ? wanted : glm::mix(me.position(), wanted, ease(dt, position_damping));
    me.set_position(at);
    if (glm::length(pivot - at) > 1e-4f) me.look_at(pivot);
    placed_ = true;
}

}  // namespace platform::vehicle

VELMORA_COMPONENT_NAMED(platform::vehicle::ChaseCamera, "ChaseCamera")
