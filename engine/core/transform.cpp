/*
 * Keeps each object's pose as local values and works out world values by walking up the parent
 * chain on demand. World setters go the other way: they bring the requested value into the
 * parent's space and end in a local setter, which normalizes rotations and bumps the version of
 * the whole subtree. Relative moves such as translate and look_at are built on those world getters
 * and setters. Nothing is cached, so a world read costs one step per ancestor, and the parent
 * links must never form a loop.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/scene_object.h"

namespace engine {

glm::quat quat_from_euler_degrees(const glm::vec3& e) {
    const glm::vec3 r = glm::radians(e);
    // Applied Z, then X, then Y: q = qy * qx * qz.
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// Inverse of quat_from_euler_degrees, read from the matrix entries: the third column is (sin y cos
// x, -sin x, cos y cos x), which gives x and y, and z comes from the second row. The angles can
// differ from those once set while meaning the same rotation.
glm::vec3 euler_degrees_from_quat(const glm::quat& qin) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qin));
    // m = Ry * Rx * Rz. Column-major: m[col][row].
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = +/-90 degrees cos x vanishes and y and z turn about the same axis. The other branch
    // then puts the whole turn into y and leaves z at 0.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Brings each angle into 0 to 360, so -30 becomes 330. A tiny negative angle can round up
        // to exactly 360 here, which the next line turns into 0.
        if (d[i] < 0) d[i] += 360.0f;
        if (d[i] >= 360.0f) d[i] -= 360.0f;
    }
    return d;
}

// Runs touch() on each child, which comes back here for its own children, so every descendant gets
// a new version when an ancestor moves.
void Transform::touch_children() {
    for (auto* c : children_) c->touch();
}

Turn Turn::of(const glm::quat& turn) {
    const glm::quat r = glm::normalize(turn);
    // q * r = r.w q + r.x (q.w, q.z, -q.y, -q.x) + r.y (-q.z, q.w, q.x, -q.y) + r.z (q.y, -q.x, q.w, -q.z)
    Turn t;
    // The signs of the product are folded into the multipliers, so rotate_local() only shuffles q,
    // multiplies and adds. The turn must be unit length, because the single correction step there
    // repairs only small length errors.
    t.w = Lanes{r.w, r.w, r.w, r.w};
    t.x = Lanes{r.x, r.x, -r.x, -r.x};
    t.y = Lanes{-r.y, r.y, r.y, -r.y};
    t.z = Lanes{r.z, -r.z, r.z, -r.z};
    return t;
}

Turn Turn::degrees(const glm::vec3& axis, float degrees) {
    const float len = glm::length(axis);
    // A zero axis gives the identity turn instead of a division by zero; written this way, the
    // test also catches a NaN length.
    if (!(len > 0)) return of(glm::quat(1, 0, 0, 0));
    return of(glm::angleAxis(glm::radians(degrees), axis / len));
}
glm::vec3 Transform::local_euler_angles() const { return euler_degrees_from_quat(local_rotation_); }
void Transform::set_local_euler_angles(const glm::vec3& e) { set_local_rotation(quat_from_euler_degrees(e)); }

// Translation * rotation * scale: a point is scaled first, then turned, then moved.
glm::mat4 Transform::local_matrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position_);
    m *= glm::mat4_cast(local_rotation_);
    m = glm::scale(m, local_scale_);
    return m;
}

glm::mat4 Transform::world_matrix() const {
    return parent_ ? parent_->world_matrix() * local_matrix() : local_matrix();
}

// An object's own rotation and scale do not move its origin, so only the parent's matrix is
// applied to the local position.
glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(parent_->world_matrix() * glm::vec4(local_position_, 1.0f)) : local_position_;
}

glm::quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * local_rotation_) : local_rotation_;
}

// A plain product per axis that ignores rotation. Under a parent scaled (2, 1, 1), a child turned
// 90 degrees about z is stretched along its own y, yet y still reads 1.
glm::vec3 Transform::lossy_scale() const { return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_; }

void Transform::set_position(const glm::vec3& p) {
    if (!parent_) return set_local_position(p);
    set_local_position(glm::vec3(glm::inverse(parent_->world_matrix()) * glm::vec4(p, 1.0f)));
}

void Transform::set_rotation(const glm::quat& q) {
    if (!parent_) return set_local_rotation(q);
    // Solves parent * local = q for the local rotation.
    set_local_rotation(glm::inverse(parent_->rotation()) * q);
}

void Transform::set_position_and_rotation(const glm::vec3& p, const glm::quat& q) {
    set_position(p);
    set_rotation(q);
}

glm::vec3 Transform::euler_angles() const { return euler_degrees_from_quat(rotation()); }
void Transform::set_euler_angles(const glm::vec3& e) { set_rotation(quat_from_euler_degrees(e)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::transform_point(const glm::vec3& l) const { return glm::vec3(world_matrix() * glm::vec4(l, 1)); }
glm::vec3 Transform::inverse_transform_point(const glm::vec3& w) const {
    return glm::vec3(glm::inverse(world_matrix()) * glm::vec4(w, 1));
}
glm::vec3 Transform::transform_direction(const glm::vec3& l) const { return rotation() * l; }
glm::vec3 Transform::inverse_transform_direction(const glm::vec3& w) const { return glm::inverse(rotation()) * w; }

// In local space d is turned by the object's rotation but not scaled, so a step of 1 stays one
// world unit under a scaled parent.
void Transform::translate(const glm::vec3& d, bool world_space) {
    if (world_space)
        set_position(position() + d);
    else
        set_position(position() + rotation() * d);
}

// Multiplying on the left turns about the world axes, on the right about the object's own axes.
void Transform::rotate(const glm::vec3& euler, bool world_space) {
    const glm::quat r = quat_from_euler_degrees(euler);
    if (world_space)
        set_rotation(r * rotation());
    else
        set_local_rotation(local_rotation_ * r);
}

void Transform::rotate_around(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the offset from the point: around the origin, 90 degrees about +y takes (1, 0, 0) to
    // (0, 0, -1). The next line turns the object by the same amount so it keeps facing the same
    // way relative to the point.
    set_position(point + r * (position() - point));
    set_rotation(r * rotation());
}

void Transform::look_at(const glm::vec3& target, const glm::vec3& world_up) {
    glm::vec3 f = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);
    glm::vec3 up = world_up;
    // An up vector parallel to the view direction cannot define a sideways axis. Looking straight
    // up or down with the default up therefore uses +z.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // quatLookAtLH keeps +z forward, as the rest of the engine does.
    set_rotation(glm::quatLookAtLH(f, up));
}

SceneObject* Transform::parent_object() const { return parent_ ? &parent_->object() : nullptr; }

void Transform::set_parent(Transform* parent, bool keep_world) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->is_child_of(*this)) return;  // would make a cycle
    // The world pose must be read before the links change, since afterwards the same getters would
    // answer for the new parent.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossy_scale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keep_world) {
        set_position(wp);
        set_rotation(wr);
        const glm::vec3 ps = parent_ ? parent_->lossy_scale() : glm::vec3(1.0f);
        // Divides out the new parent's scale: a world scale of 4 under a parent of 2 becomes a
        // local 2. Where the parent's scale is 0, the world value is kept as the local one.
        set_local_scale(
            glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
    } else {
        // The local values did not change but the world pose may have, so the version is bumped by
        // hand; the other branch gets this from its setters.
        touch();
    }
    owner_->refresh_active(parent_ ? parent_->object().active_in_hierarchy() : true);
}

// Goes down one level per segment: "A/B" finds A among the children, then B among A's. The first
// live match is taken with no backtracking into a later sibling of the same name, and an empty
// path returns this transform.
Transform* Transform::find_child(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (!c->object().destroyed() && c->object().name() == seg) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

int Transform::sibling_index() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::is_child_of(const Transform& a) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &a) return true;
    return false;
}

}  // namespace engine
