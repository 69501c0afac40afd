#pragma once
// Bullet-level access for packages built on the physics world (the vehicle
// controller drives a btRaycastVehicle on a Rigidbody's body). Game code never
// includes this.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <initializer_list>

namespace engine {
class SceneObject;
}

namespace engine::physics {

// Kinds of game input the world checks, one bit each in a "warned" mask.
enum class Input : std::uint8_t {
    Pose = 1,
    Velocity = 2,
    AngularVelocity = 4,
    Force = 8,
    Torque = 16,
    Drive = 32,  // a vehicle's steering, engine force or brake
    World = 64,  // gravity, a ray
};

// A number from game code that is not finite (NaN, infinity) would spread
// through the whole world at the next step. Every input path asks here: such
// an input is dropped, and the object (null: the world) is named in the log
// once per kind of input; `warned` remembers which.
bool finite_or_warn(std::initializer_list<float> values, Input what, const SceneObject* where, std::uint8_t& warned);

class Collider;
class PhysicsModule;
class Rigidbody;

// Collision groups of the Bullet objects the module creates.
enum CollisionGroup : int {
    kGroupStatic = 1,       // colliders without a body
    kGroupDynamic = 2,      // colliders of bodies, kinematic ones included
    kGroupTrigger = 4,      // triggers without a body
    kGroupBodyTrigger = 8,  // triggers riding on a body
};

btDiscreteDynamicsWorld& bullet_world(PhysicsModule& module);
// The body's Bullet object, built on demand; null when the Rigidbody is not
// enabled. It stays the same object for the Rigidbody's life, even when its
// colliders change.
btRigidBody* bullet_body(Rigidbody& body);
// The collider a Bullet object (and compound child, or -1) stands for; null
// for objects the module did not create.
Collider* collider_of(const PhysicsModule& module, const btCollisionObject* object, int child_index);
// True when the Bullet object belongs to this body (its shape or its triggers).
bool belongs_to(const btCollisionObject* object, const Rigidbody& body);

}  // namespace engine::physics
