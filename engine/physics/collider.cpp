/*
 * Registers colliders with the physics module while they are enabled and exposes their fields for
 * reflection. Shape edits are announced through refresh(), which raises a revision number and
 * marks the module dirty. The mesh collider can also build its own vertices and triangles from a
 * grid of heights.
 */
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics {

// Fields shared by every shape; each describe() below calls this before adding its own.
void Collider::describe_common(Describer& d) {
    d.field("is_trigger", &Collider::is_trigger);
    d.field("center", &Collider::center);
    d.field("friction", &Collider::friction);
    d.field("bounciness", &Collider::bounciness);
}

void Collider::on_enable() { PhysicsModule::of(engine()).add(*this); }

void Collider::on_disable() {
    // Unlike enabling, this looks the module up and tolerates its absence.
    if (auto* m = engine().module<PhysicsModule>()) m->remove(*this);
}

void Collider::refresh() {
    ++revision_;
    if (auto* m = engine().module<PhysicsModule>()) m->mark_dirty();
}

Rigidbody* Collider::attached_rigidbody() const { return attached_.get(); }

void BoxCollider::describe(Describer& d) {
    describe_common(d);
    d.field("size", &BoxCollider::size);
}

void SphereCollider::describe(Describer& d) {
    describe_common(d);
    d.field("radius", &SphereCollider::radius);
}

void CapsuleCollider::describe(Describer& d) {
    describe_common(d);
    d.field("radius", &CapsuleCollider::radius);
    d.field("height", &CapsuleCollider::height);
    d.field("direction", &CapsuleCollider::direction);
}

void MeshCollider::describe(Describer& d) {
    describe_common(d);
    d.field("vertices", &MeshCollider::vertices);
    d.field("triangles", &MeshCollider::triangles);
}

// Heights are read row by row, columns along x and rows along z, with the grid centred on the
// local origin. size.y is the extent along z, and surplus heights are ignored.
void MeshCollider::set_height_field(int columns, int rows, const glm::vec2& size, const std::vector<float>& heights) {
    vertices.clear();
    triangles.clear();
    // At least two columns and rows are needed for one cell, and this also keeps the divisions by
    // columns - 1 and rows - 1 from hitting zero.
    if (columns < 2 || rows < 2 || heights.size() < std::size_t(columns) * std::size_t(rows)) return;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            // With 3 columns and size.x = 10, x takes the values -5, 0 and 5.
            const float x = (float(i) / float(columns - 1) - 0.5f) * size.x;
            const float z = (float(j) / float(rows - 1) - 0.5f) * size.y;
            vertices.emplace_back(x, heights[std::size_t(j * columns + i)], z);
        }
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i + 1 < columns; ++i) {
            // Corners of one cell: a and b on this row, c and d on the next. With 3 columns the
            // first cell is 0, 1, 3, 4, giving triangles (0, 3, 1) and (1, 3, 4), both
            // counter-clockwise seen from above.
            const int a = j * columns + i, b = a + 1, c = a + columns, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    refresh();
}

}  // namespace engine::physics

VELMORA_COMPONENT_NAMED(engine::physics::BoxCollider, "BoxCollider")
VELMORA_COMPONENT_NAMED(engine::physics::SphereCollider, "SphereCollider")
VELMORA_COMPONENT_NAMED(engine::physics::CapsuleCollider, "CapsuleCollider")
VELMORA_COMPONENT_NAMED(engine::physics::MeshCollider, "MeshCollider")
