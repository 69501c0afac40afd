/*
 * Advances one angle by the clamped speed each frame and writes it over the chosen axis of the
 * pose saved in start.
 */
#include "game/helicopter/HeliRotorController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace game {

namespace {
constexpr float kMaxRotarSpeed = 3000;
}

void HeliRotorController::describe(engine::Describer& d) { d.field("RotateAxis", &HeliRotorController::RotateAxis); }

void HeliRotorController::RotarSpeed(float degrees_per_second) {
    // Negative speeds become 0, so the rotor cannot be driven backwards.
    _rotarSpeed = std::clamp(degrees_per_second, 0.0f, kMaxRotarSpeed);
}

void HeliRotorController::start() { OriginalRotate = transform().local_euler_angles(); }

void HeliRotorController::update() {
    // Wrapping keeps the angle small however long the rotor spins: 350 degrees plus 3000 * 0.02
    // gives 410, stored as 50.
    rotateDegree = std::fmod(rotateDegree + _rotarSpeed * engine().time().delta, 360.0f);
    glm::vec3 e = OriginalRotate;
    switch (RotateAxis) {
        case Axis::Y:
            e.y = rotateDegree;
            break;
        case Axis::Z:
            e.z = rotateDegree;
            break;
        // Axis::X and any value outside the enum end up here.
        default:
            e.x = rotateDegree;
            break;
    }
    transform().set_local_euler_angles(e);
}

VELMORA_COMPONENT(HeliRotorController)

}  // namespace game
