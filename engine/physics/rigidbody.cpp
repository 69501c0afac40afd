/*
 * Passes a component's velocities, forces, torques and sleep requests on to the Bullet body that
 * the physics module keeps for it. Enabling registers the component with the module, disabling
 * removes it. The methods in between reach the body through bullet(), which has pending
 * construction done first and gives null while there is no body. Velocities set in that state are
 * kept in pending fields, while forces and torques are dropped.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_impl.h"

namespace engine::physics {

// Only the settings are described; velocities, the pending ones included, are left out.
void Rigidbody::describe(Describer& d) {
    d.field("mass", &Rigidbody::mass);
    d.field("drag", &Rigidbody::drag);
    d.field("angular_drag", &Rigidbody::angular_drag);
    d.field("use_gravity", &Rigidbody::use_gravity);
    d.field("is_kinematic", &Rigidbody::is_kinematic);
    d.field("constraints", &Rigidbody::constraints);
    d.field("center_of_mass", &Rigidbody::center_of_mass);
    d.field("can_sleep", &Rigidbody::can_sleep);
}

void Rigidbody::on_enable() { PhysicsModule::of(engine()).add(*this); }

void Rigidbody::on_disable() {
    if (auto* m = engine().module<PhysicsModule>()) m->remove(*this);
}

// A null lookup is not remembered, so the next call searches again.
PhysicsModule* Rigidbody::module() const {
    // Modules live as long as their engine, which outlives its components.
    if (!module_) module_ = engine().module<PhysicsModule>();
    return module_;
}

void* Rigidbody::bullet() const {
    PhysicsModule* m = module();
    if (!m || !registered_) return nullptr;
    m->ensure_built();
    Entity* e = m->impl().entity_of(*this);
    if (!e) return nullptr;
    // An entity marked asleep gets its settings applied before its body is handed out. Const reads
    // such as velocity() come through here too, hence the cast.
    if (e->moving->asleep) m->impl().apply_body_settings(*const_cast<Rigidbody*>(this), *e, false);
    return e->rigid();
}

namespace {
btRigidBody* body_of(const void* p) { return static_cast<btRigidBody*>(const_cast<void*>(p)); }
}  // namespace

glm::vec3 Rigidbody::velocity() const {
    if (auto* b = body_of(bullet())) return to_glm(b->getLinearVelocity());
    return pending_velocity_;
}

bool Rigidbody::finite_input(const glm::vec3& v, int what) {
    return finite_or_warn({v.x, v.y, v.z}, Input(what), &object(), warned_inputs_);
}

void Rigidbody::set_velocity(const glm::vec3& v) {
    if (!finite_input(v, int(Input::Velocity))) return;
    // Kept even when a body exists, but velocity() returns it only while bullet() gives null.
    pending_velocity_ = v;
    if (auto* b = body_of(bullet())) {
        // setLinearVelocity does not apply the linear factor itself. With a factor of (1, 0, 1), a
        // velocity of (2, 5, 3) becomes (2, 0, 3).
        b->setLinearVelocity(to_bt(v) * b->getLinearFactor());
        // Setting a zero velocity does not wake a sleeping body.
        if (glm::dot(v, v) > 0) b->activate(true);
    }
}

glm::vec3 Rigidbody::angular_velocity() const {
    if (auto* b = body_of(bullet())) return to_glm(b->getAngularVelocity());
    return pending_angular_;
}

void Rigidbody::set_angular_velocity(const glm::vec3& w) {
    if (!finite_input(w, int(Input::AngularVelocity))) return;
    pending_angular_ = w;
    if (auto* b = body_of(bullet())) {
        b->setAngularVelocity(to_bt(w) * b->getAngularFactor());
        if (glm::dot(w, w) > 0) b->activate(true);
    }
}

glm::vec3 Rigidbody::point_velocity(const glm::vec3& world_point) const {
    // Bullet's "local point" is an offset from the centre of mass in world axes. Spinning at (0,
    // 0, 2) rad/s, a point at offset (3, 0, 0) gains (0, 6, 0) on top of the linear velocity.
    if (auto* b = body_of(bullet()))
        return to_glm(b->getVelocityInLocalPoint(to_bt(world_point) - b->getCenterOfMassPosition()));
    return pending_velocity_;
}

glm::vec3 Rigidbody::world_center_of_mass() const {
    if (auto* b = body_of(bullet())) return to_glm(b->getCenterOfMassPosition());
    return transform().transform_point(center_of_mass);
}

void Rigidbody::add_force(const glm::vec3& f, ForceMode mode) {
    if (!finite_input(f, int(Input::Force))) return;
    auto* b = body_of(bullet());
    if (!b || is_kinematic) return;
    const btVector3 v = to_bt(f);
    // Mass recovered from its inverse; an inverse of 0 means immovable and yields 0 instead of a
    // division by zero. An inverse mass of 0.25 gives 4, so an acceleration of 3 becomes a force
    // of 12.
    const float m = b->getInvMass() > 0 ? 1.0f / float(b->getInvMass()) : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(v);
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(v * m);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(v);
            break;
        case ForceMode::VelocityChange:
            // Bullet scales forces and impulses by the linear factor, but a velocity written
            // directly has to be scaled here.
            b->setLinearVelocity(b->getLinearVelocity() + v * b->getLinearFactor());
            break;
    }
    // Unlike set_velocity(), this wakes the body even for a zero vector.
    b->activate(true);
}

void Rigidbody::add_relative_force(const glm::vec3& f, ForceMode mode) { add_force(transform().rotation() * f, mode); }

void Rigidbody::add_force_at_position(const glm::vec3& f, const glm::vec3& world_point, ForceMode mode) {
    // The point counts as Force input too, so it shares that kind's single warning.
    if (!finite_input(f, int(Input::Force)) || !finite_input(world_point, int(Input::Force))) return;
    auto* b = body_of(bullet());
    if (!b || is_kinematic) return;
    // Offset in world axes; the further the line of force passes from the centre of mass, the more
    // spin it adds.
    const btVector3 rel = to_bt(world_point) - b->getCenterOfMassPosition();
    const float m = b->getInvMass() > 0 ? 1.0f / float(b->getInvMass()) : 0.0f;
    const btVector3 v = to_bt(f);
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(v, rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(v * m, rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(v, rel);
            break;
        case ForceMode::VelocityChange:
            // Multiplying by the mass cancels Bullet's division: with mass 2, a change of 3 is an
            // impulse of 6 and moves the centre by 3. The spin it adds still depends on the
            // inertia.
            b->applyImpulse(v * m, rel);
            break;
    }
    b->activate(true);
}

void Rigidbody::add_torque(const glm::vec3& t, ForceMode mode) {
    if (!finite_input(t, int(Input::Torque))) return;
    auto* b = body_of(bullet());
    if (!b || is_kinematic) return;
    const btVector3 v = to_bt(t);
    // Acceleration and velocity change ignore the inertia: scale by it first.
    auto inertia_times = [&](const btVector3& x) {
        const btMatrix3x3& inv = b->getInvInertiaTensorWorld();
        // A zero on an axis of the inverse inertia makes it singular; the result is then no torque
        // at all. With an inverse of 0.5 on each axis, an acceleration of 3 becomes a torque of 6,
        // which Bullet turns back into 3.
        return inv.determinant() != 0 ? inv.inverse() * x : btVector3(0, 0, 0);
    };
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(v);
            break;
        case ForceMode::Acceleration:
            b->applyTorque(inertia_times(v));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(v);
            break;
        case ForceMode::VelocityChange:
            // Written straight to the velocity, so no inertia is needed, but the angular factor
            // must be applied by hand.
            b->setAngularVelocity(b->getAngularVelocity() + v * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::add_relative_torque(const glm::vec3& t, ForceMode mode) {
    add_torque(transform().rotation() * t, mode);
}

void Rigidbody::move_position(const glm::vec3& p) {
    transform().set_position(p);
    wake_up();
}

void Rigidbody::move_rotation(const glm::quat& q) {
    transform().set_rotation(q);
    wake_up();
}

void Rigidbody::sleep() {
    if (auto* b = body_of(bullet()); b && !is_kinematic) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        // Forced, because plain setActivationState leaves a body in DISABLE_DEACTIVATION as it is.
        b->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wake_up() {
    if (auto* b = body_of(bullet())) {
        // sleep() may have overwritten DISABLE_DEACTIVATION, so the state is chosen again from
        // can_sleep. The activate() below keeps that choice and restarts the idle timer.
        if (b->getActivationState() == ISLAND_SLEEPING)
            b->forceActivationState(can_sleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        b->activate(true);
    }
}

bool Rigidbody::is_sleeping() const {
    auto* b = body_of(bullet());
    return b && !is_kinematic && b->getActivationState() == ISLAND_SLEEPING;
}

// Follows the same path as bullet(), but applies the settings whether or not the entity is asleep.
// Without a registered component it does nothing.
void Rigidbody::apply_settings() {
    PhysicsModule* m = module();
    if (!m || !registered_) return;
    m->ensure_built();
    if (Entity* e = m->impl().entity_of(*this)) m->impl().apply_body_settings(*this, *e, false);
}

// Gives the rest of the physics code a typed pointer to the private bullet(); it can be null, and
// the call may trigger a build.
btRigidBody* bullet_body(Rigidbody& body) { return static_cast<btRigidBody*>(body.bullet()); }

}  // namespace engine::physics

VELMORA_COMPONENT_NAMED(engine::physics::Rigidbody, "Rigidbody")
