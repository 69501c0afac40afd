#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace engine {
class Describer;
}

namespace engine::physics {

class PhysicsModule;
}  // namespace engine::physics
class btRigidBody;
namespace engine::physics {

enum class ForceMode {
    Force,           // newtons, over the next physics step
    Impulse,         // newton-seconds, at once
    Acceleration,    // m/s², over the next step, whatever the mass
    VelocityChange,  // m/s, at once, whatever the mass
};

// Freeze flags of `constraints`.
enum Constraint : int {
    FreezeNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezePosition = 14,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezeRotation = 112,
    FreezeAll = 126,
};

// A simulated body. The object's colliders (its own and its children's) make
// its shape; its origin plus `center_of_mass` is where the mass sits.
// Settings written as fields take effect at the next physics step; the
// methods act at once.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;  // linear damping per second
    float angular_drag = 0.05f;
    bool use_gravity = true;
    bool is_kinematic = false;  // moved only by game code, pushes dynamic bodies
    int constraints = FreezeNone;
    glm::vec3 center_of_mass{0.0f};  // object-local
    bool can_sleep = true;

    static void describe(Describer& d);
    void on_enable() override;
    void on_disable() override;

    glm::vec3 velocity() const;
    void set_velocity(const glm::vec3& v);
    glm::vec3 angular_velocity() const;  // rad/s, world axes
    void set_angular_velocity(const glm::vec3& w);
    // Velocity of a world point moving with the body.
    glm::vec3 point_velocity(const glm::vec3& world_point) const;

    void add_force(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void add_relative_force(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void add_force_at_position(const glm::vec3& f, const glm::vec3& world_point, ForceMode mode = ForceMode::Force);
    void add_torque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
    // Body axes: a positive torque about up turns right (clockwise seen from above).
    void add_relative_torque(const glm::vec3& t, ForceMode mode = ForceMode::Force);

    // Moves the object (a kinematic body sweeps there in the next step and
    // pushes what is in the way; a dynamic one is placed there).
    void move_position(const glm::vec3& p);
    void move_rotation(const glm::quat& q);

    void sleep();
    void wake_up();
    bool is_sleeping() const;

    glm::vec3 world_center_of_mass() const;
    // Settings written as fields, applied now rather than at the next step.
    void apply_settings();

    // Identity shared by the body's Bullet objects (0 until first enabled).
    std::uint64_t physics_id() const { return id_; }

private:
    friend class PhysicsModule;
    friend btRigidBody* bullet_body(Rigidbody&);
    struct Applied {
        float mass = -1, drag = -1, angular_drag = -1;
        bool use_gravity = true, is_kinematic = false, can_sleep = true;
        int constraints = -1;
        bool valid = false;
    };
    PhysicsModule* module() const;
    // False, with one warning per kind of input, for a vector that is not finite.
    bool finite_input(const glm::vec3& v, int what);
    // The engine's physics module, looked up once: velocity reads happen every frame.
    mutable PhysicsModule* module_ = nullptr;
    void* bullet() const;  // btRigidBody*, null until built
    std::uint64_t id_ = 0;
    std::uint32_t revision_ = 0;
    int entity_ = -1;
    bool registered_ = false;
    Applied applied_;
    std::uint8_t warned_inputs_ = 0;  // kinds of broken input already named in the log
    // Kept for when no Bullet body exists yet (before the first step).
    glm::vec3 pending_velocity_{0.0f}, pending_angular_{0.0f};
};

}  // namespace engine::physics
