#pragma once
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

// The physics world of one Engine. Each tick: push transforms that game code
// wrote into the bodies (kinematic bodies follow them, dynamic ones are placed
// there keeping their velocity), step the world exactly once, pull the poses
// back, then report trigger and collision enter/stay/exit.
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
