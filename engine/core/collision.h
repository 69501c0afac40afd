#pragma once
#include <glm/glm.hpp>
#include <string>

namespace engine {
class SceneObject;
namespace physics {
class Collider;
class Rigidbody;
}  // namespace physics

// What a trigger or collision callback learns about the other side. Pointers
// are valid for the duration of the callback only.
struct Collision {
    SceneObject* other = nullptr;                   // the other collider's object
    physics::Collider* other_collider = nullptr;
    physics::Rigidbody* other_body = nullptr;       // null for static colliders
    SceneObject* other_body_object = nullptr;       // the object carrying other_body
    physics::Collider* own_collider = nullptr;      // which of our colliders was touched
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relative_velocity{0.0f};
    const std::string& tag() const;                 // tag of `other`
    bool compare_tag(const std::string& t) const { return tag() == t; }
};

}  // namespace engine
