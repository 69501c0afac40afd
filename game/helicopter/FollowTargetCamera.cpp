#include "game/helicopter/FollowTargetCamera.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "game/helicopter/look_rotation.h"

namespace game {

void FollowTargetCamera::describe(engine::Describer& d) {
    d.field("Target", &FollowTargetCamera::Target);
    d.field("PositionFolowForce", &FollowTargetCamera::PositionFolowForce);
    d.field("RotationFolowForce", &FollowTargetCamera::RotationFolowForce);
}

void FollowTargetCamera::fixed_update() {
    // A rig placed before its target is assigned simply waits.
    if (!Target) return;
    const float step = engine().time().fixed_step;
    engine::Transform& target = Target->transform();
    engine::Transform& rig = transform();

    glm::vec3 heading = target.rotation() * glm::vec3(0, 0, 1);
    heading.y = 0;
    // Rounding leaves a few millionths behind when the target points straight
    // up or down; that is no heading.
    constexpr float kNoHeading = 1e-5f;
    heading = glm::length(heading) > kNoHeading ? glm::normalize(heading) : glm::vec3(0, 0, 1);

    const float tp = heli::clamp01(PositionFolowForce * step);
    rig.set_position(rig.position() + (target.position() - rig.position()) * tp);

    const float tr = heli::clamp01(RotationFolowForce * step);
    rig.set_rotation(glm::slerp(rig.rotation(), heli::look_rotation(heading), tr));
}

VELMORA_COMPONENT(FollowTargetCamera)

}  // namespace game
