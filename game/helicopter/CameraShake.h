#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <random>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace game {

// Shakes a camera's local position while `shake` runs down. The base is read
// again every frame, so the camera wanders and stays where the shake ends.
class CameraShake : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<engine::SceneObject> camTransform;
    float shake = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1;
    glm::vec3 originalPos{0.0f};

    void awake() override;
    void update() override;

private:
    glm::vec3 random_inside_unit_sphere();
    std::minstd_rand rng_{0x5eed};
};

}  // namespace game
