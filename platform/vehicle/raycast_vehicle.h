#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

class btRaycastVehicle;
class btRigidBody;
class btDynamicsWorld;

namespace engine::physics {
class PhysicsModule;
class Rigidbody;
}  // namespace engine::physics

namespace platform::vehicle {

struct WheelSetup {
    glm::vec3 connection{0.0f};  // chassis-local, relative to the body's origin
    bool front = false;
};

struct SuspensionTuning {
    float wheel_radius = 0.4f;
    float rest_length = 0.6f;
    float stiffness = 20.0f;
    float damping_relaxation = 2.3f;
    float damping_compression = 4.4f;
    float max_travel_cm = 500.0f;
    float max_force = 6000.0f;
    float friction_slip = 10.5f;
    float roll_influence = 0.1f;
};

// A btRaycastVehicle on a Rigidbody's body: wheels are rays down the chassis'
// -y axis; +z is forward, +x the axle; a positive steering angle turns
// towards +x. Wheel rays hit static and moving bodies, never triggers and
// never the chassis itself.
class RaycastVehicle {
public:
    RaycastVehicle(engine::physics::PhysicsModule& physics, engine::physics::Rigidbody& chassis,
                   const std::vector<WheelSetup>& wheels, const SuspensionTuning& tuning);
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    // False once the chassis' Bullet body was replaced or removed: build anew.
    bool still_valid() const;

    int wheel_count() const;
    void set_steering(int wheel, float radians);
    void set_engine_force(int wheel, float newtons);
    void set_brake(int wheel, float newtons);
    float steering(int wheel) const;
    float engine_force(int wheel) const;
    float brake(int wheel) const;
    bool wheel_on_ground(int wheel) const;
    // Wheel centre and orientation (spin included) in world space.
    glm::vec3 wheel_position(int wheel) const;
    glm::quat wheel_rotation(int wheel) const;
    // Signed: positive moving forward.
    float speed_kmh() const;

private:
    struct Raycaster;
    // A wheel that exists and a finite value (a broken one is dropped, said once).
    bool takes(int wheel, float value);
    engine::physics::Rigidbody* chassis_;
    btRigidBody* body_;
    btDynamicsWorld* world_;
    std::unique_ptr<Raycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::uint8_t warned_inputs_ = 0;
};

}  // namespace platform::vehicle
