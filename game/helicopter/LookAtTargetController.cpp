/*
 * Each late update turns the object towards Target, either by a share of the remaining angle or in
 * one step. Without a Target the rotation is left alone.
 */
#include "game/helicopter/LookAtTargetController.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "game/helicopter/look_rotation.h"

namespace game {

void LookAtTargetController::describe(engine::Describer& d) {
    d.field("Target", &LookAtTargetController::Target);
    d.field("smooth", &LookAtTargetController::smooth);
    d.field("damping", &LookAtTargetController::damping);
}

void LookAtTargetController::late_update() {
    if (!Target) return;
    engine::Transform& own = transform();
    const glm::vec3 to_target = Target->transform().position() - own.position();
    if (smooth) {
        // Standing on the target gives no direction to turn to.
        if (glm::length(to_target) < 1e-6f) return;
        // At 60 frames a second and damping 6, t is 0.1, a tenth of the remaining turn. The clamp
        // stops a long frame from swinging past the target.
        const float t = heli::clamp01(engine().time().delta * damping);
        own.set_rotation(glm::slerp(own.rotation(), heli::look_rotation(to_target), t));
    } else {
        own.look_at(Target->transform().position());
    }
}

VELMORA_COMPONENT(LookAtTargetController)

}  // namespace game
