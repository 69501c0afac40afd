#pragma once
// The physics world of one Engine, on Bullet.
//
// What it guarantees
// - One Bullet step per physics tick, of the engine's fixed step, in a fixed
//   order: the same inputs give the same world, run after run.
// - A transform written by game code reaches its body at the next tick: a
//   kinematic body sweeps there and pushes what is in the way, a dynamic one
//   is placed there and keeps its velocity.
// - A freeze (Rigidbody::constraints) holds from the next tick: the velocity
//   and the force already gathered along a frozen axis are dropped, not only
//   later pushes; lifting it lets the body move again.
// - Every contact that starts is reported once as an enter and every one
//   that ends once as an exit (also when a side is disabled or destroyed);
//   stays come every tick in between, to component types that override
//   them. Reports follow the step, in collider-id order, the lower id's side
//   first; callbacks may add and remove anything.
// - Static colliders and static triggers never pair with each other: a pile
//   of them costs nothing per tick, however they overlap.
// - Numbers that are not finite (a NaN position, force, velocity, steering)
//   are dropped with one warning per object and kind of input.
//
// What it assumes
// - Components are only ever appended to the engine's component list, so its
//   length tells when any object may have gained a listener.
// - Every write to a transform (or to a parent of it) bumps its version().
// - Shapes change only through Collider::refresh() or by enabling/disabling.
// - Single-threaded use; Bullet objects are touched only from the engine's thread.
//
// The algorithm, per tick (physics_tick)
// 1. ensure_built: components added, removed or refreshed since the last tick
//    become, or stop being, Bullet objects (physics_build.cpp).
// 2. push: settings written as fields, then the transforms game code moved
//    (a scan of versions), into Bullet.
// 3. One Bullet step.
// 4. pull: the poses of awake bodies back into their transforms.
// 5. gather: the touching collider pairs, from Bullet's contact manifolds,
//    only where some component could hear them.
// 6. dispatch: a merge walk of this tick's pairs against the last tick's gives
//    the enters, stays and exits, which are delivered.
//
// The data structures (physics_impl.h)
// - Entity: one Bullet object and the components it stands for, of three
//   kinds (Body, Static, Trigger). Its slot in `entities` is the Bullet
//   object's user index; user index 2 groups a body's objects so they never
//   collide with each other; user index 3 marks whether anyone listens.
// - watch: every entity's anchor transform with the version last seen.
// - hot: body entities packed for the per-tick loops.
// - pairs: the last tick's touching pairs, sorted by collider id.
// - retired: colliders removed lately, kept until their exits are reported.
// - StaticAwareBroadphase: Bullet's AABB tree, with static objects filed at
//   rest from the start (static_broadphase.h).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/collision.h"
#include "engine/core/module.h"

namespace engine {
class SceneObject;
}

namespace engine::physics {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;  // the collider's object
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
};

constexpr std::uint32_t kAllLayers = 0xffffffffu;

// The physics world of one Engine (see the overview above).
class PhysicsModule : public EngineModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;

    // The engine's physics module, added on first use.
    static PhysicsModule& of(Engine& engine);

    void attach(Engine& engine) override;
    void physics_tick(float step) override;
    void reset_interpolation() override;
    void shutdown() override;

    glm::vec3 gravity() const;
    void set_gravity(const glm::vec3& g);

    // Closest collider hit along the ray; `layer_mask` has one bit per object layer.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, std::uint32_t layer_mask,
                 RaycastHit& hit, bool hit_triggers = false);
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance, RaycastHit& hit) {
        return raycast(origin, direction, max_distance, kAllLayers, hit);
    }

    // The object's world matrix between the last two physics ticks (alpha
    // 0 = previous tick, 1 = latest); objects carried by a body move with it.
    glm::mat4 interpolated_matrix(const SceneObject& object, float alpha) const;

    // Solid contacts the body touches right now (triggers excluded), as its
    // collision callbacks would see them. Contacts are tracked only between
    // objects where some component could hear them (any component but the
    // physics ones), so a bare crate pile costs nothing.
    std::vector<Collision> contacts(const Rigidbody& body) const;

    std::uint64_t ticks() const;
    // Bullet objects in the world (bodies, static colliders, triggers).
    int bullet_object_count() const;

    // Called by the components.
    void add(Collider& c);
    void remove(Collider& c);
    void add(Rigidbody& b);
    void remove(Rigidbody& b);
    void mark_dirty();
    // Builds bodies for colliders and rigidbodies added since the last tick.
    void ensure_built();

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
