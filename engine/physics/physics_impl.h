#pragma once
// Internals of the physics module, shared by its source files only.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/physics/bullet_access.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/static_broadphase.h"

namespace engine::physics {

inline btVector3 to_bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 to_glm(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion to_bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat to_glm(const btQuaternion& q) { return {float(q.w()), float(q.x()), float(q.y()), float(q.z())}; }

// Takes out the velocity, and the force gathered for the coming step, along
// every axis the body's constraints freeze (its Bullet factors are 0 there),
// so a freeze holds from the next step on.
inline void hold_frozen_axes(btRigidBody& rb) {
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    const btVector3 force = rb.getTotalForce(), torque = rb.getTotalTorque();
    rb.clearForces();
    rb.applyCentralForce(force);  // both scale by the factors
    rb.applyTorque(torque);
}

// Kinematic bodies read their target from here every step, so Bullet derives
// their velocity from how far game code moved them.
struct TargetMotionState : btMotionState {
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = target; }
    void setWorldTransform(const btTransform&) override {}
};

// Which reports an entity's objects have someone for. Enters and exits go to
// every listener; stays, reported every step, only to types that override them.
enum Hearing : std::uint8_t {
    kHearsAny = 1,
    kHearsTriggerStay = 2,
    kHearsCollisionStay = 4,
    kHearsAll = 7,
};

// The three reports of a contact, in the order a pair lives through them.
enum class Phase { Enter, Stay, Exit };

// What only a Body entity has: how Bullet last moved it, and its last two
// poses for drawing between ticks.
struct MovingPart {
    std::unique_ptr<TargetMotionState> motion;
    bool asleep = false;     // Bullet had it asleep after the last tick
    bool kinematic = false;  // as last applied to Bullet
    glm::vec3 prev_pos{0.0f}, cur_pos{0.0f};
    glm::quat prev_rot{1, 0, 0, 0}, cur_rot{1, 0, 0, 0};
};

// What only static colliders and triggers have: their one collider's place
// on its object, and a mesh collider's triangles as Bullet reads them.
struct FixedPart {
    glm::vec3 offset{0.0f};  // shape centre in the anchor's frame
    std::vector<btScalar> mesh_vertices;
    std::vector<int> mesh_indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
};

// One Bullet object and the components it stands for, of one of three kinds:
//   Body     a Rigidbody; its colliders (own and children's) are one shape,
//            compound when there are several or one sits off the centre.
//   Static   one collider without a body; moved only by game code.
//   Trigger  one trigger collider, on its own or riding on a body.
// A Body has `moving`, the others `fixed`; everything else is common.
struct Entity {
    enum class Kind { Static, Body, Trigger };
    Kind kind = Kind::Static;
    std::uint64_t key = 0;      // the Rigidbody's id (Body) or the collider's
    int slot = -1;              // index in Impl::entities, kept in the Bullet object's user index
    Rigidbody* body = nullptr;  // Body: the body itself; Trigger: the body it rides on
    Ref<Rigidbody> body_ref;
    std::vector<Collider*> colliders;  // compound child order
    std::vector<Ref<Collider>> collider_refs;
    std::vector<std::uint64_t> signature;  // what it was built from, to spot changes
    SceneObject* anchor = nullptr;         // the object whose transform places it
    int watch_index = -1;
    bool compound = false;
    std::uint8_t warned_inputs = 0;  // Input bits already named in the log
    std::optional<MovingPart> moving;
    std::optional<FixedPart> fixed;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCollisionObject> object;
    // What the components on the objects this entity reports to can hear
    // (Hearing bits), worked out again whenever the engine gained a component.
    mutable std::size_t listen_generation = ~std::size_t(0);
    mutable std::uint8_t hears = kHearsAll;

    btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }
    Collider* collider_for(int child_index) const {
        if (colliders.empty()) return nullptr;
        if (!compound || child_index < 0 || child_index >= int(colliders.size())) return colliders.front();
        return colliders[std::size_t(child_index)];
    }
};

// One touching pair of colliders, a = the lower id.
struct Pair {
    std::uint64_t lo = 0, hi = 0;
    bool trigger = false;
    bool stay_heard = false;  // someone on either side overrides this kind's stay
    // Valid while no collider was removed since the pair was gathered; after
    // a removal they are looked up again by id (PhysicsModule::Impl::resolve).
    Collider* a = nullptr;
    Collider* b = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // towards a
    // a's minus b's; for a trigger pair filled in only for the reports that
    // are delivered (most trigger stays are not), so an exit carries the last one.
    glm::vec3 relative_velocity{0.0f};
    bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    bool same(const Pair& o) const { return lo == o.lo && hi == o.hi; }
};

struct SameBodyFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        int ga = a->getUserIndex2(), gb = b->getUserIndex2();
        return !(ga >= 0 && ga == gb);
    }
};

struct PhysicsModule::Impl {
    Engine* engine = nullptr;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    StaticAwareBroadphase broadphase{kGroupStatic | kGroupTrigger};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    SameBodyFilter filter;

    std::map<std::uint64_t, Collider*> colliders;
    std::map<std::uint64_t, Rigidbody*> bodies;
    std::vector<std::unique_ptr<Entity>> entities;  // by slot
    std::vector<int> free_slots;
    std::vector<int> body_slots;  // Body entities, for the per-tick loops
    // Every entity's anchor, packed for the per-tick "did game code move it" scan.
    struct Watch {
        const Transform* transform;
        std::uint64_t seen;  // the anchor's version when last pushed or pulled
        int slot;
    };
    std::vector<Watch> watch;
    // Body entities packed for the per-tick loops; a body asleep since the
    // last tick ("settled") costs one look at Bullet's activation state.
    struct Hot {
        btRigidBody* rb;
        Entity* e;
        bool settled;
    };
    std::vector<Hot> hot;
    std::vector<Pair> scratch_pairs;
    struct Event {
        Phase phase;
        Pair pair;
    };
    std::vector<Event> events;  // this tick's reports, kept for its capacity
    std::unordered_map<const SceneObject*, int> body_by_anchor;
    std::unordered_map<std::uint64_t, int> slot_by_key;
    std::vector<Pair> pairs;  // as of the last tick, sorted
    // Colliders removed lately, kept until their pairs have reported the exit.
    struct Retired {
        Ref<Collider> ref;
        std::uint64_t tick;
    };
    std::unordered_map<std::uint64_t, Retired> retired;
    std::uint64_t removals = 0;         // bumped by every collider removal
    std::uint64_t pairs_epoch = 0;      // `removals` when `pairs` were known valid
    const TypeInfo* own_types[5] = {};  // our components: never listeners
    std::uint64_t next_id = 1;
    std::uint64_t ticks = 0;
    bool dirty = false;
    bool full_rebuild = true;            // a body or a shape changed: look at everything
    std::vector<std::uint64_t> changed;  // colliders added or removed since the last build
    bool busy = false;
    std::uint8_t warned_inputs =
        0;  // the world's own inputs (gravity, rays) named in the log  // inside the world step: no rebuilds

    Impl();
    ~Impl();

    // physics_build.cpp
    // What a collider makes: an entity of its own, or a part of a body's shape.
    struct Want {
        Entity::Kind kind;
        Rigidbody* body = nullptr;
        std::vector<Collider*> cols;
    };
    Want want_of(Collider& c) const;
    static std::vector<std::uint64_t> signature_of(const Want& w);
    void rebuild();
    // Colliders added or removed since the last build, each alone: a pile of
    // static colliders is not walked again when one of them comes or goes.
    // False (nothing done) when a change reaches a body's shape.
    bool rebuild_changed_colliders();
    void rebuild_all();
    void destroy_entity(int slot);
    int create_entity(Entity::Kind kind, std::uint64_t key, Rigidbody* body, std::vector<Collider*> cols,
                      std::vector<std::uint64_t> signature);
    bool build_shape(Entity& e);
    void reshape_body(Entity& e, std::vector<Collider*> cols, std::vector<std::uint64_t> signature);
    void apply_body_settings(Rigidbody& rb, Entity& e, bool force);
    btTransform anchor_transform(const Entity& e) const;
    Entity* entity_of(const Rigidbody& rb) const;

    // physics_module.cpp
    void push();
    void pull();
    void gather(std::vector<Pair>& out) const;
    void dispatch(std::vector<Pair> now);
    Collider* resolve(std::uint64_t id) const;
    void resolve(Pair& p) const {
        p.a = resolve(p.lo);
        p.b = resolve(p.hi);
    }
    void deliver(Phase phase, const Pair& p, bool side_a);
    bool listener(const Component& c) const;
    std::uint8_t hears(const Entity& e) const;
    bool listens(const Entity& e) const { return hears(e) & kHearsAny; }
    // The entity in a slot, or null for a slot out of range or free.
    Entity* entity_at(int slot) const {
        return slot >= 0 && slot < int(entities.size()) ? entities[std::size_t(slot)].get() : nullptr;
    }
    // Marks each Bullet object with whether anyone listens to it (user index 3),
    // so the contact scan can pass over unheard manifolds without a lookup.
    void refresh_listen_marks() const;
    mutable std::size_t marks_generation = ~std::size_t(0);
};

}  // namespace engine::physics
