#pragma once
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game::heli {

// The rotation whose forward (+z) axis points along `direction`, with `up`
// as the world's up; a vertical direction keeps +z as the up hint.
inline glm::quat look_rotation(glm::vec3 direction, glm::vec3 up = {0, 1, 0}) {
    if (glm::length(direction) < 1e-6f) return glm::quat(1, 0, 0, 0);
    direction = glm::normalize(direction);
    if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    return glm::quatLookAtLH(direction, up);
}

inline float clamp01(float t) { return t < 0 ? 0.0f : (t > 1 ? 1.0f : t); }

}  // namespace game::heli
