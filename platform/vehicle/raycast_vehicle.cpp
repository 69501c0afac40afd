/*
 * Wraps Bullet's raycast vehicle around a Rigidbody's body. The constructor builds the ray caster,
 * the vehicle and its wheels, then registers the vehicle with the physics world, which runs it on
 * each simulation step; the destructor takes it out again. Setters store steering, force and brake
 * per wheel, and these stay in effect until set again. Without a Bullet body no vehicle is built,
 * the wheel count is 0, setters do nothing and getters return neutral values.
 */
#include "platform/vehicle/raycast_vehicle.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/physics/bullet_access.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"

namespace platform::vehicle {

using namespace engine::physics;

// Bullet calls castRay for each wheel to find the ground under it; the chassis reference lets the
// ray skip the car's own body.
struct RaycastVehicle::Raycaster : btVehicleRaycaster {
    btDynamicsWorld& world;
    const Rigidbody& chassis;
    Raycaster(btDynamicsWorld& w, const Rigidbody& c) : world(w), chassis(c) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const Rigidbody& self;
            Callback(const btVector3& a, const btVector3& b, const Rigidbody& me)
                : ClosestRayResultCallback(a, b), self(me) {}
            // The wheel rays start inside or close to the chassis, so without this test the car
            // could stand on itself.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                if (belongs_to(static_cast<const btCollisionObject*>(proxy->m_clientObject), self)) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
        } cb(from, to, chassis);
        cb.m_collisionFilterGroup = kGroupDynamic;
        cb.m_collisionFilterMask = kGroupStatic | kGroupDynamic;
        // Bullet's default ray test against convex shapes (sub-simplex) can
        // miss a box hundreds of metres wide, the sea or a large ground: the
        // wheel would fall through and the car roll over.
        cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        world.rayTest(from, to, cb);
        // A null return tells Bullet that the wheel hangs in the air; an object that is no rigid
        // body counts the same.
        if (!cb.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
        if (!body) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        // Bullet gets the suspension length from this fraction. With rest length 0.6 and radius
        // 0.4 the ray is 1 m long, so 0.7 means 0.7 - 0.4 = 0.3 m of suspension.
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }
};

RaycastVehicle::RaycastVehicle(PhysicsModule& physics, Rigidbody& chassis, const std::vector<WheelSetup>& wheels,
                               const SuspensionTuning& t)
    : chassis_(&chassis), body_(bullet_body(chassis)), world_(&bullet_world(physics)) {
    if (!body_) return;
    raycaster_ = std::make_unique<Raycaster>(*world_, chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = t.stiffness;
    tuning.m_suspensionDamping = t.damping_relaxation;
    tuning.m_suspensionCompression = t.damping_compression;
    tuning.m_maxSuspensionTravelCm = t.max_travel_cm;
    tuning.m_maxSuspensionForce = t.max_force;
    tuning.m_frictionSlip = t.friction_slip;
    // The vehicle keeps a plain pointer to the ray caster, so raycaster_ has to outlive it; being
    // declared before vehicle_, it is destroyed after it.
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, body_, raycaster_.get());
    // Axis indices for right, up and forward: x, y, z.
    vehicle_->setCoordinateSystem(0, 1, 2);
    // Wheel connection points are given relative to the body's origin; Bullet
    // wants them relative to the centre of mass.
    const btVector3 com(chassis.center_of_mass.x, chassis.center_of_mass.y, chassis.center_of_mass.z);
    for (const auto& w : wheels) {
        const btVector3 at(w.connection.x, w.connection.y, w.connection.z);
        auto& info =
            vehicle_->addWheel(at - com, {0, -1, 0}, {-1, 0, 0}, t.rest_length, t.wheel_radius, tuning, w.front);
        // Bullet's tuning struct has no roll influence, so it is set on each wheel after adding
        // it.
        info.m_rollInfluence = t.roll_influence;
    }
    world_->addAction(vehicle_.get());
}

RaycastVehicle::~RaycastVehicle() {
    // The world holds a plain pointer too, so the action must leave it before the members are
    // destroyed.
    if (vehicle_) world_->removeAction(vehicle_.get());
}

bool RaycastVehicle::still_valid() const { return vehicle_ && bullet_body(*chassis_) == body_; }

int RaycastVehicle::wheel_count() const { return vehicle_ ? vehicle_->getNumWheels() : 0; }

bool RaycastVehicle::takes(int w, float value) {
    // The index is checked first; with no vehicle the count is 0, so the setters never reach a
    // null vehicle_.
    return w >= 0 && w < wheel_count() && finite_or_warn({value}, Input::Drive, &chassis_->object(), warned_inputs_);
}

void RaycastVehicle::set_steering(int w, float radians) {
    if (takes(w, radians)) vehicle_->setSteeringValue(radians, w);
}
void RaycastVehicle::set_engine_force(int w, float n) {
    if (takes(w, n)) vehicle_->applyEngineForce(n, w);
}
void RaycastVehicle::set_brake(int w, float n) {
    if (takes(w, n)) vehicle_->setBrake(std::max(n, 0.0f), w);
}
float RaycastVehicle::steering(int w) const {
    return (w >= 0 && w < wheel_count()) ? float(vehicle_->getSteeringValue(w)) : 0.0f;
}
float RaycastVehicle::engine_force(int w) const {
    return (w >= 0 && w < wheel_count()) ? float(vehicle_->getWheelInfo(w).m_engineForce) : 0.0f;
}
float RaycastVehicle::brake(int w) const {
    return (w >= 0 && w < wheel_count()) ? float(vehicle_->getWheelInfo(w).m_brake) : 0.0f;
}
bool RaycastVehicle::wheel_on_ground(int w) const {
    return w >= 0 && w < wheel_count() && vehicle_->getWheelInfo(w).m_raycastInfo.m_isInContact;
}
// From the chassis as Bullet last stepped it, not "interpolated": that reads
// the body's motion state, which the physics module only keeps for kinematic
// bodies, so a driven car's wheels stayed where it was last held still.
glm::vec3 RaycastVehicle::wheel_position(int w) const {
    if (w < 0 || w >= wheel_count()) return glm::vec3(0.0f);
    // The stored wheel transform may be older than the chassis pose, so it is refreshed before
    // being read.
    vehicle_->updateWheelTransform(w, false);
    const btVector3 p = vehicle_->getWheelTransformWS(w).getOrigin();
    return {float(p.x()), float(p.y()), float(p.z())};
}
glm::quat RaycastVehicle::wheel_rotation(int w) const {
    if (w < 0 || w >= wheel_count()) return glm::quat(1, 0, 0, 0);
    vehicle_->updateWheelTransform(w, false);
    const btQuaternion q = vehicle_->getWheelTransformWS(w).getRotation();
    // glm's constructor takes w first.
    return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
// Bullet reports 3.6 times the body's whole speed, negated when moving backwards: 10 m/s in
// reverse reads -36.
float RaycastVehicle::speed_kmh() const { return vehicle_ ? float(vehicle_->getCurrentSpeedKmHour()) : 0.0f; }

}  // namespace platform::vehicle
