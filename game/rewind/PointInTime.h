#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

// One sample of a TimeBody record: where the object was and how it faced.
struct PointInTime {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};

    PointInTime(const glm::vec3& position_, const glm::quat& rotation_) : position(position_), rotation(rotation_) {}
};

}  // namespace game
