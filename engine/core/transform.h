#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
struct Turn;

// Local position/rotation/scale relative to the parent. World values are
// derived on demand (hierarchies here are shallow). Every write bumps
// `version()`, which physics uses to notice game code moving a body.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    // Local
    const glm::vec3& local_position() const { return local_position_; }
    const glm::quat& local_rotation() const { return local_rotation_; }
    const glm::vec3& local_scale() const { return local_scale_; }
    // Inline: scripts set these on hundreds of objects every frame.
    void set_local_position(const glm::vec3& p) {
        local_position_ = p;
        touch();
    }
    void set_local_rotation(const glm::quat& q) {
        local_rotation_ = glm::normalize(q);
        touch();
    }
    void set_local_scale(const glm::vec3& s) {
        local_scale_ = s;
        touch();
    }
    // local_rotation = local_rotation * by (a turn in the object's own frame).
    void rotate_local(const glm::quat& by) { set_local_rotation(local_rotation_ * by); }
    void rotate_local(const Turn& by);
    glm::vec3 local_euler_angles() const;             // degrees
    void set_local_euler_angles(const glm::vec3& e);  // degrees, Z then X then Y

    // World
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossy_scale() const;
    void set_position(const glm::vec3& p);
    void set_rotation(const glm::quat& q);
    glm::vec3 euler_angles() const;
    void set_euler_angles(const glm::vec3& e);
    void set_position_and_rotation(const glm::vec3& p, const glm::quat& q);

    glm::mat4 local_matrix() const;
    glm::mat4 world_matrix() const;
    glm::vec3 forward() const;  // +z
    glm::vec3 right() const;    // +x
    glm::vec3 up() const;       // +y
    glm::vec3 transform_point(const glm::vec3& local) const;
    glm::vec3 inverse_transform_point(const glm::vec3& world) const;
    glm::vec3 transform_direction(const glm::vec3& local) const;
    glm::vec3 inverse_transform_direction(const glm::vec3& world) const;

    void translate(const glm::vec3& d, bool world_space = false);
    // Rotation by Euler degrees, in local space by default (as game code expects).
    void rotate(const glm::vec3& euler_degrees, bool world_space = false);
    void rotate_around(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void look_at(const glm::vec3& target, const glm::vec3& world_up = {0, 1, 0});

    // Hierarchy
    Transform* parent() const { return parent_; }
    SceneObject* parent_object() const;
    // keep_world: keep the world pose (true) or the local values (false).
    void set_parent(Transform* parent, bool keep_world = true);
    const std::vector<Transform*>& children() const { return children_; }
    int child_count() const { return int(children_.size()); }
    Transform* child(int i) const { return children_.at(std::size_t(i)); }
    Transform* find_child(std::string_view path) const;  // "A/B", active or not
    int sibling_index() const;
    Transform* root();
    bool is_child_of(const Transform& ancestor) const;

    SceneObject& object() const { return *owner_; }
    std::uint64_t version() const { return version_; }
    // Bumps the version of this transform and all below it.
    void touch() {
        ++version_;
        if (!children_.empty()) touch_children();
    }

private:
    // The store links and unlinks hierarchies when it builds copies and frees
    // objects; everything else goes through the setters above.
    friend class ObjectStore;
    void touch_children();
    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1, 0, 0, 0};
    glm::vec3 local_scale_{1.0f};
    std::uint64_t version_ = 0;
};

// A rotation worked out once and applied to many objects: every spinning prop
// turns by the same step in a frame. The product q * turn is laid out as four
// lanes (three shuffles of q, four multiplies) and the result brought back to
// unit length with one Newton step, which is exact to float precision for a
// product of two unit quaternions and needs no square root.
struct Turn {
    using Lanes = float __attribute__((vector_size(16)));
    // turn.w, and turn.x/y/z with the signs of the product's shuffled lanes.
    Lanes w, x, y, z;
    static Turn of(const glm::quat& q);
    static Turn degrees(const glm::vec3& axis, float degrees);
};

inline void Transform::rotate_local(const Turn& t) {
    static_assert(sizeof(glm::quat) == sizeof(Turn::Lanes));
    Turn::Lanes q;
    __builtin_memcpy(&q, &local_rotation_, sizeof q);
    // glm keeps x, y, z, w: lanes 0..3.
    const Turn::Lanes qwzyx = {q[3], q[2], q[1], q[0]};
    const Turn::Lanes qzwxy = {q[2], q[3], q[0], q[1]};
    const Turn::Lanes qyxwz = {q[1], q[0], q[3], q[2]};
    Turn::Lanes r = t.w * q + t.x * qwzyx + t.y * qzwxy + t.z * qyxwz;
    const Turn::Lanes sq = r * r;
    r *= 1.5f - 0.5f * ((sq[0] + sq[1]) + (sq[2] + sq[3]));
    __builtin_memcpy(&local_rotation_, &r, sizeof r);
    touch();
}

// Euler helpers in degrees, rotation order Z, then X, then Y.
glm::quat quat_from_euler_degrees(const glm::vec3& e);
glm::vec3 euler_degrees_from_quat(const glm::quat& q);

}  // namespace engine
