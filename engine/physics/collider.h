#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Describer;
}

namespace engine::physics {

class Rigidbody;
class PhysicsModule;

// A collision shape on a scene object. Colliders on a Rigidbody's object or
// below it form that body's compound shape; the others are static (moved only
// by game code). A trigger reports overlaps instead of pushing back.
//
// Shape fields are read when the body is built; after changing them at run
// time call refresh().
class Collider : public Component {
public:
    bool is_trigger = false;
    glm::vec3 center{0.0f};
    float friction = 0.5f;
    float bounciness = 0.0f;

    static void describe_common(Describer& d);

    void on_enable() override;
    void on_disable() override;

    // Rebuilds the body this collider belongs to at the next physics step.
    void refresh();
    // The body this collider moves with (null: static).
    Rigidbody* attached_rigidbody() const;
    // Identity used to order contact pairs; fixed once the collider is first enabled.
    std::uint64_t id() const { return id_; }
    std::uint32_t revision() const { return revision_; }

private:
    friend class PhysicsModule;
    std::uint64_t id_ = 0;
    std::uint32_t revision_ = 0;
    Ref<Rigidbody> attached_;
    int entity_ = -1;
    bool registered_ = false;
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};
    static void describe(Describer& d);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static void describe(Describer& d);
};

// direction: 0 = along x, 1 = along y, 2 = along z. height includes both caps.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    static void describe(Describer& d);
};

// A static triangle mesh (ground, terrain). Never part of a moving body:
// under a Rigidbody it still stays where it was built.
class MeshCollider : public Collider {
public:
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle
    static void describe(Describer& d);
    // A flat grid of quads over [-size/2, size/2] in x and z with heights[j*columns+i].
    void set_height_field(int columns, int rows, const glm::vec2& size, const std::vector<float>& heights);
};

}  // namespace engine::physics
