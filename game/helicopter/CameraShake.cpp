/*
 * Offsets a transform by a random vector each frame while a countdown lasts, then leaves it alone.
 */
#include "game/helicopter/CameraShake.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace game {

void CameraShake::describe(engine::Describer& d) {
    d.field("camTransform", &CameraShake::camTransform);
    d.field("shake", &CameraShake::shake);
    d.field("shakeAmount", &CameraShake::shakeAmount);
    d.field("decreaseFactor", &CameraShake::decreaseFactor);
}

// An unset target falls back to the object this component sits on.
void CameraShake::awake() {
    if (!camTransform) camTransform.reset(&object());
}

// Draws points in a cube and rejects those outside the unit sphere, which takes about two tries on
// average and keeps the spread even.
glm::vec3 CameraShake::random_inside_unit_sphere() {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (;;) {
        const glm::vec3 p{u(rng_), u(rng_), u(rng_)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

void CameraShake::update() {
    engine::Transform& cam = camTransform->transform();
    originalPos = cam.local_position();
    if (shake > 0) {
        cam.set_local_position(originalPos + random_inside_unit_sphere() * shakeAmount);
        // With shake 2 and decreaseFactor 4 the shaking lasts about half a second.
        shake -= engine().time().delta * decreaseFactor;
    } else {
        // Clears the small negative remainder left by the last step.
        shake = 0;
    }
}

VELMORA_COMPONENT(CameraShake)

}  // namespace game
