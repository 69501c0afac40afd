// Turning colliders and rigidbodies into Bullet objects, and keeping them in
// step when components come and go.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_impl.h"

namespace engine::physics {

namespace {

// A pair is kept only when each side's mask holds the other's group, so these four must stay
// symmetric. Static and plain trigger never meet each other, nor do two triggers that ride on
// bodies.
constexpr int kMaskStatic = kGroupDynamic | kGroupBodyTrigger;
constexpr int kMaskDynamic = kGroupStatic | kGroupDynamic | kGroupTrigger | kGroupBodyTrigger;
constexpr int kMaskTrigger = kGroupDynamic | kGroupBodyTrigger;
constexpr int kMaskBodyTrigger = kGroupStatic | kGroupDynamic | kGroupTrigger;

// Walks from the collider's own object up to the root, so the nearest body wins. A destroyed or
// disabled body is passed over, and the collider then joins the next one further up.
Rigidbody* owner_body(const Collider& c) {
    for (const Transform* t = &c.object().transform(); t; t = t->parent())
        for (auto& comp : t->object().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && !rb->destroyed() && rb->is_active_and_enabled())
                return rb;
    return nullptr;
}

glm::vec3 abs_scale(const SceneObject& o) { return glm::abs(o.transform().lossy_scale()); }

// Bullet shapes get their world size here, because a btTransform carries no scale. Negative sizes
// and scales count as positive, and the lower bound keeps a zero size from giving a flat shape.
// Returns null for a MeshCollider.
std::unique_ptr<btCollisionShape> primitive_shape(const Collider& c) {
    const glm::vec3 s = abs_scale(c.object());
    constexpr float tiny = 0.001f;
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        // Bullet wants half extents: size (2, 1, 0) at scale (1, 2, 1) gives (1, 1, 0.001).
        glm::vec3 h = glm::max(glm::abs(box->size) * s * 0.5f, glm::vec3(tiny));
        return std::make_unique<btBoxShape>(to_bt(h));
    }
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // A sphere can't be stretched, so the largest axis decides: radius 0.5 at scale (1, 3, 1)
        // gives 1.5.
        float r = std::max(std::abs(sphere->radius) * std::max({s.x, s.y, s.z}), tiny);
        return std::make_unique<btSphereShape>(r);
    }
    if (auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
        int d = std::clamp(cap->direction, 0, 2);
        // The radius follows the larger of the two scales across the axis, the length follows the
        // scale along it.
        float across = d == 0 ? std::max(s.y, s.z) : d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float r = std::max(std::abs(cap->radius) * across, tiny);
        // Bullet's height is only the cylinder between the caps. With direction 1, radius 0.5,
        // height 2 and scale (2, 3, 1), r is 1 and cyl is 2 * 3 - 2 = 4. A height shorter than
        // both caps leaves 0, which is a sphere.
        float cyl = std::max(std::abs(cap->height) * s[d] - 2 * r, 0.0f);
        if (d == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
        if (d == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
        return std::make_unique<btCapsuleShape>(r, cyl);
    }
    return nullptr;
}

}  // namespace

PhysicsModule::Impl::Impl() {
    world.setGravity({0, -9.81f, 0});
    // Static and sleeping objects keep their bounding boxes; moved ones are
    // updated one by one when game code moves them.
    world.setForceUpdateAllAabbs(false);
    // A callback set here replaces Bullet's own group and mask test, which is why SameBodyFilter
    // has to do that test as well as its own.
    world.getPairCache()->setOverlapFilterCallback(&filter);
}

// Takes the objects out while the world still stands. The entities are declared after the world
// and would die first, leaving it with pointers to freed objects.
PhysicsModule::Impl::~Impl() {
    for (int i = 0; i < int(entities.size()); ++i)
        if (entities[std::size_t(i)]) destroy_entity(i);
}

// A body with no entity has slot -1, which entity_at turns into null.
Entity* PhysicsModule::Impl::entity_of(const Rigidbody& rb) const { return entity_at(rb.entity_); }

// Where the Bullet object's origin belongs: the centre of mass for a body, the shape's centre for
// the others. The offset turns with the anchor: an anchor at (10, 0, 0) turned 90 degrees about y
// with offset (1, 0, 0) gives (10, 0, -1).
btTransform PhysicsModule::Impl::anchor_transform(const Entity& e) const {
    const Transform& t = e.anchor->transform();
    const glm::vec3 p = t.position();
    const glm::quat q = t.rotation();
    glm::vec3 local = e.fixed ? e.fixed->offset : glm::vec3(0.0f);
    if (e.kind == Entity::Kind::Body) local = e.body->center_of_mass;
    btTransform out;
    out.setRotation(to_bt(q));
    out.setOrigin(to_bt(p + q * local));
    return out;
}

PhysicsModule::Impl::Want PhysicsModule::Impl::want_of(Collider& c) const {
    Rigidbody* rb = owner_body(c);
    const bool mesh = dynamic_cast<MeshCollider*>(&c) != nullptr;
    // Asked before the body cases, so a trigger under a Rigidbody becomes an entity of its own
    // that rides on the body instead of joining its shape. This holds for mesh triggers too.
    if (c.is_trigger) return {Entity::Kind::Trigger, rb, {&c}};
    if (rb && !mesh) return {Entity::Kind::Body, rb, {}};  // part of the body's shape
    if (rb) log_warning("MeshCollider on \"" + c.object().path() + "\" stays static under a Rigidbody");
    return {Entity::Kind::Static, nullptr, {&c}};
}

// Holds ids and revisions but no shape values, so a changed size or centre goes unnoticed until a
// revision changes. Id 0 stands for no body; next_id starts at 1. The order of the colliders
// counts.
std::vector<std::uint64_t> PhysicsModule::Impl::signature_of(const Want& w) {
    std::vector<std::uint64_t> sig;
    sig.push_back(std::uint64_t(w.kind));
    sig.push_back(w.body ? w.body->id_ : 0);
    sig.push_back(w.body ? w.body->revision_ : 0);
    for (auto* c : w.cols) {
        sig.push_back(c->id());
        sig.push_back(c->revision());
    }
    return sig;
}

void PhysicsModule::Impl::rebuild() {
    dirty = false;
    // The full pass also covers whatever is in changed, so the list can be dropped after either
    // way. It must not be cleared sooner, as the short pass works from it.
    if (full_rebuild || !rebuild_changed_colliders()) rebuild_all();
    full_rebuild = false;
    changed.clear();
}

bool PhysicsModule::Impl::rebuild_changed_colliders() {
    // Only colliders that are, or become, entities of their own (static ones,
    // triggers) are handled here; one that belongs to a body's shape changes
    // the body, which the full pass does. Checked before anything is touched.
    std::sort(changed.begin(), changed.end());
    // A collider that came and went several times is listed once per change, but must be handled
    // once, or the second round would work with a want already used.
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    // An empty entry means the collider is no longer registered: the second loop then removes its
    // entity and creates none.
    std::vector<std::optional<Want>> wants(changed.size());
    for (std::size_t i = 0; i < changed.size(); ++i) {
        if (auto it = colliders.find(changed[i]); it != colliders.end()) {
            wants[i] = want_of(*it->second);
            if (wants[i]->kind == Entity::Kind::Body) return false;
        }
    }
    for (std::size_t i = 0; i < changed.size(); ++i) {
        if (auto s = slot_by_key.find(changed[i]); s != slot_by_key.end()) {
            // Nothing that went into the entity has changed, so it stays in the world, and
            // clearing the want keeps a second one from being made.
            if (wants[i] && signature_of(*wants[i]) == entities[std::size_t(s->second)]->signature) {
                wants[i].reset();
                continue;
            }
            destroy_entity(s->second);
        }
        if (wants[i])
            create_entity(wants[i]->kind, changed[i], wants[i]->body, wants[i]->cols, signature_of(*wants[i]));
    }
    return true;
}

// Works out what should exist, compares it with what does, and touches only the differences.
// Bodies and single colliders share one map, so an id must not be used by both.
void PhysicsModule::Impl::rebuild_all() {
    std::map<std::uint64_t, Want> want;
    // Each body is entered before the colliders are sorted in, so one without colliders still gets
    // its entity.
    for (auto& [id, rb] : bodies) want[id] = {Entity::Kind::Body, rb, {}};
    for (auto& [id, c] : colliders) {
        Want w = want_of(*c);
        if (w.kind == Entity::Kind::Body)
            want[w.body->id_].cols.push_back(c);
        else
            want[id] = std::move(w);
    }

    // Each entity that is kept or reshaped takes its want out of the map, so what is left after
    // the loop is what has to be created.
    for (int slot = 0; slot < int(entities.size()); ++slot) {
        Entity* e = entities[std::size_t(slot)].get();
        if (!e) continue;
        auto it = want.find(e->key);
        if (it == want.end()) {
            destroy_entity(slot);
            continue;
        }
        auto sig = signature_of(it->second);
        if (sig == e->signature) {
            want.erase(it);
            continue;
        }
        // The same body with other colliders or a new revision keeps its Bullet object, and with
        // it its velocity. Destroying and creating it would start again from the pending
        // velocities.
        if (e->kind == Entity::Kind::Body && it->second.kind == Entity::Kind::Body && e->body == it->second.body) {
            reshape_body(*e, std::move(it->second.cols), std::move(sig));
            want.erase(it);
            continue;
        }
        destroy_entity(slot);
    }
    for (auto& [key, w] : want) create_entity(w.kind, key, w.body, std::move(w.cols), signature_of(w));
    // Colliders may have moved between entities: everyone's hearing anew.
    for (auto& e : entities)
        if (e) e->listen_generation = ~std::size_t(0);
    marks_generation = ~std::size_t(0);
    // These entries point straight at the entity and its Bullet body, so they are made anew after
    // bodies may have come or gone. The short pass can leave them, since it neither creates nor
    // destroys Body entities.
    hot.clear();
    for (int slot : body_slots)
        hot.push_back({entities[std::size_t(slot)]->rigid(), entities[std::size_t(slot)].get(), false});
}

// Undoes create_entity: the object leaves the world, then every index that names the slot is
// cleared, and only then is the entity freed. The slot goes on the free list for reuse.
void PhysicsModule::Impl::destroy_entity(int slot) {
    auto& e = entities[std::size_t(slot)];
    if (!e) return;
    if (e->object) {
        if (auto* rb = e->rigid())
            world.removeRigidBody(rb);
        else
            world.removeCollisionObject(e->object.get());
    }
    for (std::size_t i = 0; i < e->colliders.size(); ++i)
        if (e->collider_refs[i]) e->colliders[i]->entity_ = -1;
    if (e->kind == Entity::Kind::Body) {
        // The ref is asked first because the Rigidbody itself may be gone. The slot check leaves
        // the field alone when it already names another entity.
        if (e->body_ref && e->body->entity_ == slot) e->body->entity_ = -1;
        body_slots.erase(std::remove(body_slots.begin(), body_slots.end(), slot), body_slots.end());
        auto it = body_by_anchor.find(e->anchor);
        if (it != body_by_anchor.end() && it->second == slot) body_by_anchor.erase(it);
    }
    // Must come before the reset below, which frees the key.
    slot_by_key.erase(e->key);
    // The last watch entry takes this one's place.
    if (e->watch_index >= 0 && e->watch_index < int(watch.size())) {
        watch[std::size_t(e->watch_index)] = watch.back();
        if (Entity* moved = entity_at(watch.back().slot); moved && moved != e.get())
            moved->watch_index = e->watch_index;
        watch.pop_back();
    }
    e.reset();
    free_slots.push_back(slot);
}

// Fills e.shapes so that the last one is the shape to hand to Bullet. It reads the anchor and
// colliders, so those must be set first. False means that a static collider or trigger has no
// usable shape.
bool PhysicsModule::Impl::build_shape(Entity& e) {
    e.shapes.clear();
    e.compound = false;
    if (e.kind != Entity::Kind::Body) {
        FixedPart& f = e.fixed.emplace();
        Collider& c = *e.colliders.front();
        // The absolute scale times its sign is the signed scale, so mirroring moves the centre:
        // centre (1, 0, 0) at scale (-2, 1, 1) gives (-2, 0, 0).
        f.offset = c.center * abs_scale(c.object()) * glm::sign(c.object().transform().lossy_scale());
        if (auto* mesh = dynamic_cast<MeshCollider*>(&c)) {
            // Indices that don't fill a triangle are left out: 7 indices make 2 triangles.
            const std::size_t tris = mesh->triangles.size() / 3;
            if (tris == 0 || mesh->vertices.empty()) return false;
            // The scale is baked into the vertices, sign included, so a later change of scale
            // shows only after a rebuild.
            const glm::vec3 s = c.object().transform().lossy_scale();
            f.mesh_vertices.clear();
            for (auto& v : mesh->vertices)
                for (int k = 0; k < 3; ++k) f.mesh_vertices.push_back((v * s)[k]);
            f.mesh_indices.assign(mesh->triangles.begin(), mesh->triangles.begin() + std::ptrdiff_t(tris * 3));
            // Bullet reads the vertices through these indices without checking them, so one bad
            // index turns the whole mesh down.
            for (int& i : f.mesh_indices)
                if (i < 0 || i >= int(mesh->vertices.size())) {
                    log_warning("MeshCollider on \"" + c.object().path() + "\" has a vertex index out of range");
                    return false;
                }
            // Bullet only borrows these buffers. The vectors in FixedPart must neither be resized
            // nor freed while the shape is in use.
            f.mesh = std::make_unique<btTriangleIndexVertexArray>(int(tris), f.mesh_indices.data(),
                                                                  3 * int(sizeof(int)), int(mesh->vertices.size()),
                                                                  f.mesh_vertices.data(), 3 * int(sizeof(btScalar)));
            e.shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(f.mesh.get(), true));
            return true;
        }
        auto shape = primitive_shape(c);
        if (!shape) return false;
        e.shapes.push_back(std::move(shape));
        return true;
    }

    // A body: children placed relative to the centre of mass.
    const Transform& bt = e.anchor->transform();
    // Child poses are wanted in the body's frame: world pose first, then minus the centre of mass,
    // then turned back by the body's rotation.
    const glm::quat inv = glm::inverse(bt.rotation());
    const glm::vec3 com = bt.position() + bt.rotation() * e.body->center_of_mass;
    struct Child {
        std::unique_ptr<btCollisionShape> shape;
        btTransform local;
    };
    std::vector<Child> children;
    std::vector<Collider*> kept;
    for (auto* c : e.colliders) {
        auto shape = primitive_shape(*c);
        if (!shape) continue;
        const Transform& ct = c->object().transform();
        btTransform local;
        local.setRotation(to_bt(inv * ct.rotation()));
        // For an unturned body at (0, 5, 0) with centre of mass (0, 1, 0), a collider centred on
        // the body's position lands at (0, -1, 0).
        local.setOrigin(to_bt(inv * (ct.transform_point(c->center) - com)));
        children.push_back({std::move(shape), local});
        kept.push_back(c);
    }
    // Drops the colliders that gave no shape, so that compound child i is again collider i, as
    // collider_for expects.
    e.colliders = kept;
    // A single child at the centre and unturned needs no compound around it. The test takes w near
    // 1 or -1, as q and -q are the same rotation.
    const bool identity = children.size() == 1 && children[0].local.getOrigin().length2() < 1e-10f &&
                          std::abs(std::abs(float(children[0].local.getRotation().w())) - 1.0f) < 1e-6f;
    if (identity) {
        e.shapes.push_back(std::move(children[0].shape));
        return true;
    }
    // The argument turns on Bullet's tree over the children, here from nine up. With no children
    // the compound is empty, and apply_body_settings gives it an inertia by hand.
    auto compound = std::make_unique<btCompoundShape>(children.size() > 8);
    for (auto& ch : children) {
        compound->addChildShape(ch.local, ch.shape.get());
        e.shapes.push_back(std::move(ch.shape));
    }
    // Goes in last, since callers take shapes.back(). The children stay in the list because the
    // compound does not own them.
    e.shapes.push_back(std::move(compound));
    e.compound = true;
    return true;
}

// Makes the entity and its Bullet object, adds it to the world and enters it in the lookups.
// Returns the slot, or -1 when a static collider or trigger has no shape.
int PhysicsModule::Impl::create_entity(Entity::Kind kind, std::uint64_t key, Rigidbody* body,
                                       std::vector<Collider*> cols, std::vector<std::uint64_t> signature) {
    auto e = std::make_unique<Entity>();
    e->kind = kind;
    e->key = key;
    e->body = body;
    e->body_ref.reset(body);
    e->colliders = std::move(cols);
    e->signature = std::move(signature);
    e->anchor = kind == Entity::Kind::Body ? &body->object() : &e->colliders.front()->object();
    // Done before a slot is taken, so a failure leaves nothing to undo.
    if (!build_shape(*e)) {
        if (kind != Entity::Kind::Body) return -1;
        // A body without colliders still moves and carries its children.
        e->shapes.push_back(std::make_unique<btCompoundShape>());
        e->compound = true;
    }
    int slot;
    if (!free_slots.empty()) {
        slot = free_slots.back();
        free_slots.pop_back();
    } else {
        slot = int(entities.size());
        entities.emplace_back();
    }
    e->slot = slot;
    for (auto* c : e->colliders) e->collider_refs.emplace_back(c);

    btCollisionShape* shape = e->shapes.back().get();
    const btTransform start = anchor_transform(*e);
    const Collider* first = e->colliders.empty() ? nullptr : e->colliders.front();
    int group = kGroupStatic, mask = kMaskStatic, body_group = -1;
    if (kind == Entity::Kind::Body) {
        e->moving.emplace().motion = std::make_unique<TargetMotionState>();
        e->moving->motion->target = start;
        btRigidBody::btRigidBodyConstructionInfo info(0, e->moving->motion.get(), shape, btVector3(0, 0, 0));
        // Bullet keeps one friction and one restitution per object, so the first collider speaks
        // for the whole body.
        if (first) {
            info.m_friction = first->friction;
            info.m_restitution = first->bounciness;
        }
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setWorldTransform(start);
        rb->setInterpolationWorldTransform(start);
        e->object = std::move(rb);
        group = kGroupDynamic;
        mask = kMaskDynamic;
        // The mask keeps the number from going negative, as -1 means no body. SameBodyFilter
        // compares it to keep a body from meeting its own triggers.
        body_group = int(body->id_ & 0x7fffffff);
        body->entity_ = slot;
        // Marks the body as new to Bullet. Otherwise a change of is_kinematic since the last build
        // would make apply_body_settings take it out of a world it has not entered yet.
        body->applied_.valid = false;
        apply_body_settings(*body, *e, true);
        // The velocities come after the settings, so the freeze factors are in place when
        // hold_frozen_axes cuts them down.
        e->rigid()->setLinearVelocity(to_bt(body->pending_velocity_));
        e->rigid()->setAngularVelocity(to_bt(body->pending_angular_));
        hold_frozen_axes(*e->rigid());
        body_slots.push_back(slot);
        body_by_anchor[e->anchor] = slot;
    } else if (kind == Entity::Kind::Static) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape, btVector3(0, 0, 0));
        info.m_friction = first->friction;
        info.m_restitution = first->bounciness;
        info.m_startWorldTransform = start;
        e->object = std::make_unique<btRigidBody>(info);
    } else {
        e->object = std::make_unique<btCollisionObject>();
        e->object->setCollisionShape(shape);
        e->object->setWorldTransform(start);
        if (body) {
            // Kinematic and kept awake, so the trigger is still tested against bodies that have
            // gone to sleep inside it.
            e->object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                         btCollisionObject::CF_KINEMATIC_OBJECT);
            e->object->setActivationState(DISABLE_DEACTIVATION);
            group = kGroupBodyTrigger;
            mask = kMaskBodyTrigger;
            body_group = int(body->id_ & 0x7fffffff);
        } else {
            e->object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                         btCollisionObject::CF_STATIC_OBJECT);
            group = kGroupTrigger;
            mask = kMaskTrigger;
        }
    }
    // The indices have to be set before the object enters the world, because adding it can already
    // call the filter, which reads index 2.
    e->object->setUserIndex(slot);
    e->object->setUserIndex2(body_group);
    e->object->setUserPointer(nullptr);
    if (auto* rb = e->rigid())
        world.addRigidBody(rb, group, mask);
    else
        world.addCollisionObject(e->object.get(), group, mask);
    // Counted as asleep, so the dispatcher never re-tests it against sleeping bodies.
    if (kind == Entity::Kind::Trigger && !body) e->object->setActivationState(ISLAND_SLEEPING);

    for (std::size_t i = 0; i < e->colliders.size(); ++i) {
        e->colliders[i]->entity_ = slot;
        // A trigger riding on a body counts as attached to it, though it is no part of its shape.
        e->colliders[i]->attached_.reset(kind == Entity::Kind::Static ? nullptr : body);
    }
    const glm::vec3 p = e->anchor->transform().position();
    const glm::quat q = e->anchor->transform().rotation();
    if (e->moving) {
        // Both poses start equal, so drawing between them doesn't sweep the object in from the
        // origin.
        e->moving->prev_pos = e->moving->cur_pos = p;
        e->moving->prev_rot = e->moving->cur_rot = q;
    }
    slot_by_key[key] = slot;
    e->watch_index = int(watch.size());
    // Noting the present version keeps the creation itself from looking like a move by game code.
    watch.push_back({&e->anchor->transform(), e->anchor->transform().version(), slot});
    e->object->setUserIndex3(listens(*e) ? 1 : 0);
    entities[std::size_t(slot)] = std::move(e);
    return slot;
}

// Swaps the shape under a living Bullet body. It is out of the world meanwhile, so the world drops
// the pairs and contacts found with the old shape.
void PhysicsModule::Impl::reshape_body(Entity& e, std::vector<Collider*> cols, std::vector<std::uint64_t> signature) {
    btRigidBody* rb = e.rigid();
    world.removeRigidBody(rb);
    for (std::size_t i = 0; i < e.colliders.size(); ++i)
        if (e.collider_refs[i]) e.colliders[i]->entity_ = -1;
    e.colliders = std::move(cols);
    e.signature = std::move(signature);
    // Keeps the old shapes alive to the end of the function: the Bullet body points at them until
    // setCollisionShape, and build_shape clears the list.
    auto old_shapes = std::move(e.shapes);
    if (!build_shape(e)) {
        e.shapes.push_back(std::make_unique<btCompoundShape>());
        e.compound = true;
    }
    e.collider_refs.clear();
    for (auto* c : e.colliders) {
        e.collider_refs.emplace_back(c);
        c->entity_ = e.slot;
        c->attached_.reset(e.body);
    }
    rb->setCollisionShape(e.shapes.back().get());
    if (!e.colliders.empty()) {
        rb->setFriction(e.colliders.front()->friction);
        rb->setRestitution(e.colliders.front()->bounciness);
    }
    // The centre of mass may have changed with the rebuild, so the origin is worked out again.
    const btTransform t = anchor_transform(e);
    rb->setCenterOfMassTransform(t);
    e.moving->motion->target = t;
    // As in create_entity: the body is out of the world here, and the add below puts it back
    // exactly once.
    e.body->applied_.valid = false;
    apply_body_settings(*e.body, e, true);
    world.addRigidBody(rb, kGroupDynamic, kMaskDynamic);
    rb->activate(true);
}

// Copies the component's settings to Bullet, but only when one differs from the last applied copy
// or force is set. The shape must be in place already, because the inertia is computed from it.
void PhysicsModule::Impl::apply_body_settings(Rigidbody& b, Entity& e, bool force) {
    auto& a = b.applied_;
    if (!force && a.valid && a.mass == b.mass && a.drag == b.drag && a.angular_drag == b.angular_drag &&
        a.use_gravity == b.use_gravity && a.is_kinematic == b.is_kinematic && a.constraints == b.constraints &&
        a.can_sleep == b.can_sleep)
        return;
    btRigidBody* rb = e.rigid();
    const bool kind_changed = a.valid && a.is_kinematic != b.is_kinematic;
    // Bullet sorts bodies into its list of movable ones when they are added, so a switch between
    // kinematic and dynamic needs a removal and a new add.
    if (kind_changed) world.removeRigidBody(rb);

    // Mass 0 would make the body static to Bullet, so a zero or negative mass becomes a very small
    // one.
    const float mass = std::max(b.mass, 1e-4f);
    // Both flags go, since setMassProps with mass 0 sets the static one on a kinematic body.
    int flags =
        rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.is_kinematic) {
        rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setMassProps(0, btVector3(0, 0, 0));
        // Forced, because plain setActivationState won't replace DISABLE_DEACTIVATION, which the
        // dynamic branch has to be able to undo.
        rb->forceActivationState(DISABLE_DEACTIVATION);
        // Bullet reads the target each step, and an old one would make the body jump and give it a
        // false velocity.
        e.moving->motion->target = rb->getWorldTransform();
    } else {
        rb->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        auto* shape = rb->getCollisionShape();
        auto* compound = shape->isCompound() ? static_cast<btCompoundShape*>(shape) : nullptr;
        // An empty compound has no volume to work with, so it gets the inertia of a solid ball of
        // radius 1: mass 2 gives 0.8 per axis.
        if (compound && compound->getNumChildShapes() == 0)
            inertia = btVector3(1, 1, 1) * (mass * 0.4f);
        else
            shape->calculateLocalInertia(mass, inertia);
        rb->setMassProps(mass, inertia);
        rb->forceActivationState(b.can_sleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        rb->setDeactivationTime(0);
    }
    rb->updateInertiaTensor();
    // Per-second drag as Bullet's per-second damping factor.
    auto damping = [](float d) { return std::clamp(1.0f - std::exp(-std::max(d, 0.0f)), 0.0f, 1.0f); };
    // Bullet multiplies the speed by (1 - damping)^dt, which becomes e^(-drag * dt), the same loss
    // over a second at any step length. Drag 0.5 gives a damping of about 0.393; negative drag
    // counts as 0.
    rb->setDamping(damping(b.drag), damping(b.angular_drag));
    const int m = b.constraints;
    rb->setLinearFactor({(m & FreezePositionX) ? 0.0f : 1.0f, (m & FreezePositionY) ? 0.0f : 1.0f,
                         (m & FreezePositionZ) ? 0.0f : 1.0f});
    rb->setAngularFactor({(m & FreezeRotationX) ? 0.0f : 1.0f, (m & FreezeRotationY) ? 0.0f : 1.0f,
                          (m & FreezeRotationZ) ? 0.0f : 1.0f});
    // Bullet's factors only stop new pushes; the speed the body already has
    // would carry it on along a frozen axis, so it goes too.
    hold_frozen_axes(*rb);
    if (b.use_gravity) {
        // Adding a body to the world gives it the world's gravity unless this flag is set, so the
        // flag must be right before any add. setGravity scales by mass and therefore follows
        // setMassProps.
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(world.getGravity());
    } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    if (kind_changed) world.addRigidBody(rb, kGroupDynamic, kMaskDynamic);
    if (!b.is_kinematic) rb->activate(true);
    // Stores the mass as set and not as clamped, so the comparison at the top matches next time.
    a = {b.mass, b.drag, b.angular_drag, b.use_gravity, b.is_kinematic, b.can_sleep, b.constraints, true};
    e.moving->kinematic = b.is_kinematic;
    if (b.is_kinematic) e.moving->asleep = false;
}

}  // namespace engine::physics
