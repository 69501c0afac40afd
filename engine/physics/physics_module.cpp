// The per-tick work of the physics world: push, step, pull, report.
#include "engine/physics/physics_module.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_impl.h"

namespace engine::physics {

namespace {

// Solid contacts count while the shapes are within this gap, so resting
// bodies don't flicker between touching and not; triggers need real overlap.
constexpr float kTouchGap = 0.01f;

// The velocity of a point carried by the entity, in world axes; anything that is not a body, or no
// entity at all, counts as standing still. Bullet wants the point as an offset from the centre of
// mass and adds the spin there: a body turning at 2 rad/s about y, with no linear velocity, moves
// a point 3 units along +x at (0, 0, -6).
glm::vec3 velocity_at(const Entity* e, const glm::vec3& point) {
    if (!e || e->kind != Entity::Kind::Body) return glm::vec3(0.0f);
    const btRigidBody* rb = e->rigid();
    return to_glm(rb->getVelocityInLocalPoint(to_bt(point) - rb->getCenterOfMassPosition()));
}

glm::vec3 velocity_at(const Entity& e, const btVector3& point) {
    if (e.kind != Entity::Kind::Body) return glm::vec3(0.0f);
    const btRigidBody* rb = e.rigid();
    return to_glm(rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition()));
}

// A pair keeps its normal and relative velocity as side a sees them; side b
// gets both turned round.
Collision seen_from(const Pair& p, Collider* own, Collider* other, bool side_a) {
    // gather() stores the normal pointing towards side a and the velocity as a minus b. After the
    // turn for side b, each receiver sees a normal pointing towards its own collider and its own
    // velocity minus the other's.
    Collision c;
    c.other = &other->object();
    c.other_collider = other;
    c.other_body = other->attached_rigidbody();
    c.other_body_object = c.other_body ? &c.other_body->object() : nullptr;
    c.own_collider = own;
    c.point = p.point;
    c.normal = side_a ? p.normal : -p.normal;
    c.relative_velocity = side_a ? p.relative_velocity : -p.relative_velocity;
    return c;
}

}  // namespace

// Returns true when every value can be used. On false the caller must drop the whole input;
// `warned` belongs to the object or world concerned and holds one bit per kind of input, so a bad
// force does not silence a later warning about a bad velocity.
bool finite_or_warn(std::initializer_list<float> values, Input what, const SceneObject* where, std::uint8_t& warned) {
    float sum = 0;
    // One addition per value replaces a test per value, because a NaN stays in the sum and then
    // fails the comparison with 0. This relies on strict IEEE arithmetic: under fast-math options
    // the compiler may fold v * 0 to 0 and let every value pass.
    for (float v : values) sum += v * 0.0f;  // NaN for any NaN or infinity, else 0
    if (sum == 0) return true;
    const auto bit = std::uint8_t(what);
    if (!(warned & bit)) {
        const char* name = what == Input::Pose              ? "a position or rotation"
                           : what == Input::Velocity        ? "a velocity"
                           : what == Input::AngularVelocity ? "an angular velocity"
                           : what == Input::Force           ? "a force"
                           : what == Input::Torque          ? "a torque"
                           : what == Input::Drive           ? "a steering, engine or brake value"
                                                            : "a gravity or ray";
        const std::string who = where ? "\"" + where->path() + "\"" : std::string("the world");
        log_warning("physics: " + who + " was given " + name + " that is not a number; ignored");
        warned |= bit;
    }
    return false;
}

PhysicsModule::PhysicsModule() : impl_(std::make_unique<Impl>()) {}
PhysicsModule::~PhysicsModule() = default;

PhysicsModule& PhysicsModule::of(Engine& engine) {
    if (auto* m = engine.module<PhysicsModule>()) return *m;
    return engine.add_module<PhysicsModule>();
}

void PhysicsModule::attach(Engine& engine) {
    impl_->engine = &engine;
    auto& reg = ComponentRegistry::instance();
    // listener() compares a component's type with these pointers to tell game code from the
    // physics components. A further physics component type needs an entry here too, otherwise each
    // object carrying one counts as listened to and its contacts are gathered for nothing.
    impl_->own_types[0] = reg.find(typeid(Rigidbody));
    impl_->own_types[1] = reg.find(typeid(BoxCollider));
    impl_->own_types[2] = reg.find(typeid(SphereCollider));
    impl_->own_types[3] = reg.find(typeid(CapsuleCollider));
    impl_->own_types[4] = reg.find(typeid(MeshCollider));
}
// Forgets the touching pairs without reporting them: exits come only from dispatch(), which
// compares against this list.
void PhysicsModule::shutdown() { impl_->pairs.clear(); }

glm::vec3 PhysicsModule::gravity() const { return to_glm(impl_->world.getGravity()); }
void PhysicsModule::set_gravity(const glm::vec3& g) {
    if (!finite_or_warn({g.x, g.y, g.z}, Input::World, nullptr, impl_->warned_inputs)) return;
    impl_->world.setGravity(to_bt(g));
    // Each body's own gravity is written as well, so the new value acts at once, and the body is
    // woken because a sleeping one would otherwise hang where it is. Bodies with use_gravity off
    // are left alone.
    for (int slot : impl_->body_slots) {
        Entity& e = *impl_->entities[std::size_t(slot)];
        if (e.body_ref && e.body->use_gravity) {
            e.rigid()->setGravity(to_bt(g));
            e.rigid()->activate(true);
        }
    }
}

std::uint64_t PhysicsModule::ticks() const { return impl_->ticks; }
int PhysicsModule::bullet_object_count() const { return impl_->world.getNumCollisionObjects(); }

void PhysicsModule::add(Collider& c) {
    // Id 0 means "none yet". An id is given once and kept through disabling and enabling, so the
    // collider keeps its place in the pair order.
    if (!c.id_) c.id_ = impl_->next_id++;
    impl_->colliders[c.id_] = &c;
    // A collider enabled again is live, so its retired entry must go; from here resolve() finds it
    // in `colliders`.
    impl_->retired.erase(c.id_);
    c.registered_ = true;
    impl_->changed.push_back(c.id_);
    impl_->dirty = true;
}
void PhysicsModule::remove(Collider& c) {
    // The entity has to be looked up now, while entity_ still names its slot. Losing a shape of a
    // body asks for a full rebuild; for a static collider or a trigger the id in `changed` is
    // enough.
    if (const Entity* e = impl_->entity_at(c.entity_); e && e->kind == Entity::Kind::Body) impl_->full_rebuild = true;
    impl_->changed.push_back(c.id_);
    impl_->colliders.erase(c.id_);
    // The stamp keeps the collider resolvable through the next dispatch(). Removed between ticks
    // at count 10, it is kept while that tick raises the count to 11 and reports its exits, then
    // dropped since 10 < 11. Removed by a callback at count 11, it survives that sweep and goes at
    // 12.
    impl_->retired[c.id_] = {Ref<Collider>(&c), impl_->ticks};
    // dispatch() and deliver() watch this counter to learn that collider pointers they hold may be
    // stale.
    ++impl_->removals;
    c.registered_ = false;
    impl_->dirty = true;
}
void PhysicsModule::add(Rigidbody& b) {
    if (!b.id_) b.id_ = impl_->next_id++;
    impl_->bodies[b.id_] = &b;
    b.registered_ = true;
    // A rigidbody coming or going always takes the full rebuild, unlike an added collider, which
    // only lists its id.
    impl_->full_rebuild = true;
    impl_->dirty = true;
}
void PhysicsModule::remove(Rigidbody& b) {
    // Velocity survives a disable/enable cycle, as it would in the world.
    if (Entity* e = impl_->entity_of(b)) {
        // The Bullet body can still be read here, because removal only marks the world dirty and
        // the rebuild comes later.
        b.pending_velocity_ = to_glm(e->rigid()->getLinearVelocity());
        b.pending_angular_ = to_glm(e->rigid()->getAngularVelocity());
    }
    impl_->bodies.erase(b.id_);
    b.registered_ = false;
    impl_->full_rebuild = true;
    impl_->dirty = true;
}
void PhysicsModule::mark_dirty() {
    impl_->full_rebuild = true;
    impl_->dirty = true;
}
void PhysicsModule::ensure_built() {
    // While `busy`, physics_tick is walking the entities and Bullet's manifolds, and a rebuild
    // would pull them from under it. The dirty flag stays set, so the work is done by the next
    // call outside that stretch.
    if (impl_->dirty && !impl_->busy) impl_->rebuild();
}

void PhysicsModule::physics_tick(float step) {
    Impl& m = *impl_;
    ensure_built();
    m.busy = true;
    m.push();
    // With the fixed step equal to the elapsed time and at most one substep, Bullet runs exactly
    // one step and carries no remainder into the next tick.
    m.world.stepSimulation(step, 1, step);
    m.pull();
    // Borrows the storage of an older pair list, which dispatch() hands back, so a steady scene
    // does not allocate a new list each tick.
    std::vector<Pair> now = std::move(m.scratch_pairs);
    m.gather(now);
    // Cleared before the callbacks run, so that a raycast made from one can rebuild the world and
    // see what was just added or removed.
    m.busy = false;
    // Must come before dispatch(), which tells colliders removed before this tick from those
    // removed by its own callbacks by comparing their stamp with this count.
    ++m.ticks;
    m.dispatch(std::move(now));
}

void PhysicsModule::Impl::push() {
    // Settings written as fields: every tick for awake bodies; sleeping ones
    // are looked at now and then (and at once when moved or touched through
    // the Rigidbody's methods), which keeps a settled pile cheap.
    const bool sweep = ticks % 8 == 0;
    for (Hot& h : hot) {
        // A sleeping body is skipped except on every eighth tick: a field written on it after tick
        // 8 may go unnoticed until tick 16.
        if (h.settled && !sweep) continue;
        apply_body_settings(*h.e->body, *h.e, false);
        // Velocity written since the last step (set_velocity before the new
        // mask was applied, a pending one) must not move a frozen axis either.
        if (h.e->body->constraints != FreezeNone && !h.e->moving->kinematic) hold_frozen_axes(*h.rb);
    }
    for (Watch& w : watch) {
        const std::uint64_t v = w.transform->version();
        if (v == w.seen) continue;
        // Recorded before the pose is checked, so a broken pose is looked at once per write
        // instead of on every tick.
        w.seen = v;
        Entity& e = *entities[std::size_t(w.slot)];
        const btTransform t = anchor_transform(e);
        // A broken pose keeps the body where it was.
        const btVector3& o = t.getOrigin();
        const btQuaternion r = t.getRotation();
        if (!finite_or_warn({o.x(), o.y(), o.z(), r.x(), r.y(), r.z(), r.w()}, Input::Pose, e.anchor, e.warned_inputs))
            continue;
        switch (e.kind) {
            case Entity::Kind::Body:
                // The loop above may have skipped this body as settled, so its fields are applied
                // now, before it is moved and woken.
                if (e.moving->asleep) apply_body_settings(*e.body, e, false);
                if (e.moving->kinematic) {
                    // Only the target is stored for a kinematic body. Setting its transform
                    // outright would be a jump rather than a movement through the step.
                    e.moving->motion->target = t;
                } else {
                    // Placed where game code put it; its velocity carries on.
                    e.rigid()->setCenterOfMassTransform(t);
                    // Without this a sleeping body would stay asleep at its new place, even in
                    // mid-air.
                    e.rigid()->activate(true);
                }
                break;
            case Entity::Kind::Static:
                e.object->setWorldTransform(t);
                // The broadphase still holds the box of the old place; until it is refreshed,
                // contacts and rays would be looked for there.
                world.updateSingleAabb(e.object.get());
                // Bodies resting on it must notice that it moved.
                for (const Pair& p : pairs) {
                    const std::uint64_t id = e.colliders.front()->id();
                    if (p.trigger || (p.lo != id && p.hi != id)) continue;
                    Collider* other = resolve(p.lo == id ? p.hi : p.lo);
                    if (!other) continue;
                    if (const Entity* resting = entity_at(other->entity_))
                        if (auto* rb = resting->rigid()) rb->activate(true);
                }
                break;
            case Entity::Kind::Trigger:
                e.object->setWorldTransform(t);
                if (!e.body) world.updateSingleAabb(e.object.get());
                break;
        }
    }
}

void PhysicsModule::Impl::pull() {
    // Bodies are all alive here: removals are rebuilt away before the step.
    for (Hot& h : hot) {
        const bool active = h.rb->isActive();
        // Falling asleep takes one last pass, since `settled` is still false then: the previous
        // pose takes over the current one, so interpolation comes to rest instead of replaying the
        // final movement. From the next tick the body is skipped here.
        if (!active && h.settled) continue;
        Entity& e = *h.e;
        MovingPart& mv = *e.moving;
        mv.prev_pos = mv.cur_pos;
        mv.prev_rot = mv.cur_rot;
        // For a kinematic body the transform is the source and is never written back; its pose is
        // only copied for interpolation. It never counts as settled, so push() applies its fields
        // every tick.
        if (mv.kinematic) {
            h.settled = false;
            mv.cur_pos = e.anchor->transform().position();
            mv.cur_rot = e.anchor->transform().rotation();
            continue;
        }
        mv.asleep = !active;
        h.settled = !active;
        if (!active) continue;
        const btTransform& t = h.rb->getWorldTransform();
        const glm::quat q = glm::normalize(to_glm(t.getRotation()));
        // Bullet's origin is the centre of mass, the transform's is the object's own. With a
        // centre of mass of (0, 1, 0), a Bullet origin of (5, 3, 0) and a quarter turn about z,
        // the rotated offset is (-1, 0, 0) and the object sits at (6, 3, 0).
        const glm::vec3 p = to_glm(t.getOrigin()) - q * e.body->center_of_mass;
        Transform& tr = e.anchor->transform();
        tr.set_position_and_rotation(p, q);
        // Writing the transform raised its version. Noting the new one keeps push() from taking
        // this pose for one set by game code and placing the body again next tick.
        watch[std::size_t(e.watch_index)].seen = tr.version();
        mv.cur_pos = p;
        mv.cur_rot = q;
    }
}

void PhysicsModule::Impl::refresh_listen_marks() const {
    const std::size_t generation = engine ? engine->components().size() : 0;
    // The marks are worked out again only when the component list has changed length, so on most
    // ticks of a steady scene this is a single comparison.
    if (generation == marks_generation) return;
    marks_generation = generation;
    for (auto& e : entities)
        if (e) e->object->setUserIndex3(listens(*e) ? 1 : 0);
}

void PhysicsModule::Impl::gather(std::vector<Pair>& out) const {
    out.clear();
    refresh_listen_marks();
    auto& d = const_cast<btCollisionDispatcher&>(dispatcher);
    const int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int contacts = m->getNumContacts();
        // Bullet keeps a manifold while two bounding boxes overlap, even with no contact points in
        // it. The marks on the Bullet objects drop unheard pairs before any entity is looked up.
        if (contacts == 0 || !(m->getBody0()->getUserIndex3() | m->getBody1()->getUserIndex3())) continue;
        const Entity* ea = entity_at(m->getBody0()->getUserIndex());
        const Entity* eb = entity_at(m->getBody1()->getUserIndex());
        if (!ea || !eb) continue;
        const bool trigger = ea->kind == Entity::Kind::Trigger || eb->kind == Entity::Kind::Trigger;
        if (!trigger) {
            // A solid pair needs at least one body that the simulation moves: kinematic against
            // static, or kinematic against kinematic, is not reported. Triggers are exempt from
            // this.
            auto moving = [](const Entity* e) { return e->kind == Entity::Kind::Body && !e->moving->kinematic; };
            if (!moving(ea) && !moving(eb)) continue;
        }
        // Without compound shapes a manifold is one collider pair.
        const bool single = !ea->compound && !eb->compound;
        // The marks above brought both entities' hearing up to date.
        const bool stay_heard = (ea->hears | eb->hears) & (trigger ? kHearsTriggerStay : kHearsCollisionStay);
        const std::size_t first = out.size();
        for (int c = 0; c < contacts; ++c) {
            const btManifoldPoint& pt = m->getContactPoint(c);
            // The distance is negative when the shapes overlap. A gap of 0.005 counts as touching
            // for a solid pair but not for a trigger; -0.002 counts for both.
            if (pt.getDistance() > (trigger ? 0.0f : kTouchGap)) continue;
            Collider* ca = ea->collider_for(pt.m_index0);
            Collider* cb = eb->collider_for(pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            bool seen = false;
            // Only pairs from this manifold are searched, so the scan stays short. Both orders are
            // compared because stored pairs may have had their sides swapped below. The first
            // contact point that passes stands for the pair.
            for (std::size_t k = first; k < out.size() && !seen; ++k)
                seen = (out[k].a == ca && out[k].b == cb) || (out[k].a == cb && out[k].b == ca);
            if (seen) continue;
            Pair p;
            p.trigger = trigger;
            p.stay_heard = stay_heard;
            const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            p.point = to_glm(mid);
            glm::vec3 normal = to_glm(pt.m_normalWorldOnB);  // towards body 0
            // A trigger's velocity is worked out only for the reports that
            // are delivered (see dispatch): most trigger stays are not.
            glm::vec3 rel = trigger ? glm::vec3(0.0f) : velocity_at(*ea, mid) - velocity_at(*eb, mid);
            // The lower id becomes side a, so a pair looks the same whichever order Bullet chose.
            // Ids 7 and 3 with normal (0, 1, 0) become a = 3, b = 7 and normal (0, -1, 0); the
            // relative velocity has to turn with it.
            if (ca->id() > cb->id()) {
                std::swap(ca, cb);
                normal = -normal;
                rel = -rel;
            }
            p.a = ca;
            p.b = cb;
            p.lo = ca->id();
            p.hi = cb->id();
            p.normal = normal;
            p.relative_velocity = rel;
            out.push_back(p);
            // The remaining points would name the same two colliders again.
            if (single) break;
        }
    }
    // dispatch() needs both lists in the same order for its merge. Sorting also brings equal pairs
    // from different manifolds side by side, which std::unique needs, as it compares neighbours
    // only.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.same(y); }), out.end());
}

Collider* PhysicsModule::Impl::resolve(std::uint64_t id) const {
    // Live colliders come first, then those removed lately, so an exit can still name a collider
    // that was just disabled. Callers must expect null.
    if (auto it = colliders.find(id); it != colliders.end()) return it->second;
    if (auto it = retired.find(id); it != retired.end()) return it->second.ref.get();
    return nullptr;
}

std::uint8_t PhysicsModule::Impl::hears(const Entity& e) const {
    // Components are only ever appended to the engine's list: while its
    // length stays put, no object got a new one. One that was destroyed may
    // still count as heard, which costs a look and never loses a report.
    const std::size_t generation = engine ? engine->components().size() : 0;
    if (generation == e.listen_generation) return e.hears;
    e.listen_generation = generation;
    std::uint8_t bits = 0;
    auto scan = [&](const SceneObject& o) {
        for (auto& comp : o.components()) {
            // Disabled components count as well: enabling one later does not lengthen the engine's
            // list, so the cached answer would otherwise miss it. deliver() checks enabled() at
            // the moment of the call.
            if (comp->destroyed() || !listener(*comp)) continue;
            bits |= kHearsAny;
            if (comp->callback_mask() & Component::kTriggerStay) bits |= kHearsTriggerStay;
            if (comp->callback_mask() & Component::kCollisionStay) bits |= kHearsCollisionStay;
        }
    };
    scan(*e.anchor);
    const SceneObject* body_object = e.body ? &e.body->object() : nullptr;
    if (body_object && body_object != e.anchor) scan(*body_object);
    // Colliders may sit on child objects of their own. Scanning the same child twice does no harm,
    // since the bits are only or-ed together.
    for (const Collider* c : e.colliders)
        if (&c->object() != e.anchor && &c->object() != body_object) scan(c->object());
    e.hears = bits;
    return bits;
}

bool PhysicsModule::Impl::listener(const Component& c) const {
    const TypeInfo* t = c.type();
    // A component without type information is taken for a listener: that may cost a needless look,
    // while the opposite would lose its reports.
    if (!t) return true;
    for (const TypeInfo* own : own_types)
        if (t == own) return false;
    return true;
}

void PhysicsModule::Impl::deliver(Phase phase, const Pair& p, bool side_a) {
    Collider* own = side_a ? p.a : p.b;
    Collider* other = side_a ? p.b : p.a;
    // The other side may be gone by now: nobody to report.
    if (!own || !other || own->destroyed() || other->destroyed()) return;
    // A collider whose entity is already gone has no cached answer to consult, so its report goes
    // on to the component checks below.
    if (const Entity* e = entity_at(own->entity_); e && !listens(*e)) return;
    const std::uint8_t stay_bit = p.trigger ? Component::kTriggerStay : Component::kCollisionStay;
    // A report goes to the collider's own object and to the object of its rigidbody. When they are
    // the same object, the second entry stays null so that nobody is called twice.
    SceneObject* targets[2] = {&own->object(), nullptr};
    Rigidbody* own_body = own->attached_rigidbody();
    if (own_body && &own_body->object() != targets[0]) targets[1] = &own_body->object();

    const Collision c = seen_from(p, own, other, side_a);

    static const char* names[2][3] = {{"on_collision_enter", "on_collision_stay", "on_collision_exit"},
                                      {"on_trigger_enter", "on_trigger_stay", "on_trigger_exit"}};
    // Indexed by the phase's number, so the order of the names must match that of the Phase
    // values.
    const char* what = names[p.trigger ? 1 : 0][int(phase)];
    // Kept at its starting value for the whole delivery: after the first removal, both sides are
    // looked up again following every callback. The pointers are only compared, not followed, and
    // a collider that was merely disabled still resolves, so its report carries on.
    const std::uint64_t epoch = removals;
    for (SceneObject* target : targets) {
        if (!target || target->destroyed() || !target->active_in_hierarchy()) continue;
        // Callbacks may add components; those wait for the next report.
        const std::size_t count = target->components().size();
        // The size and the element are read afresh each time round, because a callback may change
        // the list and move its storage.
        for (std::size_t i = 0; i < count && i < target->components().size(); ++i) {
            Component* comp = target->components()[i].get();
            if (comp->destroyed() || !comp->enabled() || !listener(*comp)) continue;
            // Only stays are filtered by the mask; enters and exits go to every enabled listener.
            if (phase == Phase::Stay && !(comp->callback_mask() & stay_bit)) continue;
            engine->call(*comp, what, [&] {
                switch (phase) {
                    case Phase::Enter:
                        p.trigger ? comp->on_trigger_enter(c) : comp->on_collision_enter(c);
                        break;
                    case Phase::Stay:
                        p.trigger ? comp->on_trigger_stay(c) : comp->on_collision_stay(c);
                        break;
                    case Phase::Exit:
                        p.trigger ? comp->on_trigger_exit(c) : comp->on_collision_exit(c);
                        break;
                }
            });
            // Something was removed: our side or theirs may be gone.
            if (removals != epoch && (resolve(side_a ? p.lo : p.hi) != own || resolve(side_a ? p.hi : p.lo) != other))
                return;
        }
    }
}

void PhysicsModule::Impl::dispatch(std::vector<Pair> now) {
    // Colliders were removed since this list was stored, so its pointers may dangle. They are
    // looked up again by id before being used.
    if (removals != pairs_epoch)
        for (Pair& p : pairs) resolve(p);
    // Both lists are sorted: one merge walk finds the enters, stays and
    // exits. A stay nobody hears (the usual case: a crate on the ground, a
    // trigger that counts entries) is not even listed.
    events.clear();
    auto listed = [&](Phase phase, Pair& p) {
        // Before any callback runs, so bodies move as they did in the step.
        if (p.trigger)
            p.relative_velocity =
                velocity_at(entity_at(p.a->entity_), p.point) - velocity_at(entity_at(p.b->entity_), p.point);
        events.push_back({phase, p});
    };
    std::size_t i = 0, j = 0;
    while (i < pairs.size() || j < now.size()) {
        // The smaller pair of the two lists goes first. With (1,2), (1,5) from the last tick and
        // (1,5), (3,4) now, the walk gives an exit for (1,2), a stay for (1,5) and an enter for
        // (3,4).
        if (j == now.size() || (i < pairs.size() && pairs[i] < now[j])) {
            // An exit repeats the point, normal and velocity stored on the last tick the pair
            // touched, as there is no contact left to measure.
            events.push_back({Phase::Exit, pairs[i++]});
        } else if (i == pairs.size() || now[j] < pairs[i]) {
            listed(Phase::Enter, now[j++]);
        } else {
            if (now[j].stay_heard) listed(Phase::Stay, now[j]);
            ++i, ++j;
        }
    }
    // The lists change places before any callback runs, so contacts() called from one already
    // shows this tick. The events hold copies of their pairs and do not depend on either list.
    scratch_pairs = std::move(pairs);
    pairs = std::move(now);
    pairs_epoch = removals;
    if (engine) {
        // Checked before each side's delivery, since callbacks for one side, or for an earlier
        // event, may have removed a collider of this pair.
        std::uint64_t known = removals;
        for (auto& ev : events) {
            if (removals != known) {
                resolve(ev.pair);
                known = removals;
            }
            deliver(ev.phase, ev.pair, true);
            if (removals != known) {
                resolve(ev.pair);
                known = removals;
            }
            deliver(ev.phase, ev.pair, false);
        }
    }
    // Exits for colliders removed before this tick have been reported.
    for (auto it = retired.begin(); it != retired.end();)
        it = it->second.tick < ticks ? retired.erase(it) : std::next(it);
}

void PhysicsModule::reset_interpolation() {
    ensure_built();
    for (int slot : impl_->body_slots) {
        Entity& e = *impl_->entities[std::size_t(slot)];
        if (!e.body_ref) continue;
        // With both poses equal, blending gives the current transform at any alpha, so a
        // teleported or newly loaded object is not drawn sliding over from its old place.
        e.moving->cur_pos = e.moving->prev_pos = e.anchor->transform().position();
        e.moving->cur_rot = e.moving->prev_rot = e.anchor->transform().rotation();
    }
}

glm::mat4 PhysicsModule::interpolated_matrix(const SceneObject& object, float alpha) const {
    // Bodies destroyed since the last tick (a paused game) must not answer.
    const_cast<PhysicsModule*>(this)->ensure_built();
    const glm::mat4 world = object.transform().world_matrix();
    // The nearest body up the parent chain decides, starting with the object itself. An object
    // with no body above it keeps its plain world matrix.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        auto it = impl_->body_by_anchor.find(&t->object());
        if (it == impl_->body_by_anchor.end()) continue;
        const MovingPart& mv = *impl_->entities[std::size_t(it->second)]->moving;
        const float a = std::clamp(alpha, 0.0f, 1.0f);
        const glm::vec3 p = glm::mix(mv.prev_pos, mv.cur_pos, a);
        const glm::quat q = glm::slerp(mv.prev_rot, mv.cur_rot, a);
        const glm::mat4 shown = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q);
        const glm::mat4 latest = glm::translate(glm::mat4(1.0f), mv.cur_pos) * glm::mat4_cast(mv.cur_rot);
        // Takes the object out of the body's latest pose and puts it into the blended one, which
        // keeps its offset and scale. If the body went from x = 0 to x = 2 and alpha is 0.25, it
        // is shown at 0.5, and a child at x = 3 is shown at 1.5.
        return shown * glm::inverse(latest) * world;
    }
    return world;
}

std::vector<Collision> PhysicsModule::contacts(const Rigidbody& body) const {
    std::vector<Collision> out;
    // A body not built yet has no slot and therefore no contacts.
    if (body.entity_ < 0) return out;
    for (const Pair& p : impl_->pairs) {
        if (p.trigger) continue;
        // Looked up by id rather than through the stored pointers, which may be stale if a
        // collider was removed since the last tick.
        Collider* a = impl_->resolve(p.lo);
        Collider* b = impl_->resolve(p.hi);
        if (!a || !b) continue;
        const bool on_a = a->entity_ == body.entity_ && a->attached_rigidbody() == &body;
        const bool on_b = b->entity_ == body.entity_ && b->attached_rigidbody() == &body;
        // Equal flags mean that the pair does not involve this body, or that both colliders are
        // its own; neither is a contact to report.
        if (on_a == on_b) continue;
        Collider* own = on_a ? a : b;
        Collider* other = on_a ? b : a;
        out.push_back(seen_from(p, own, other, on_a));
    }
    return out;
}

// ---- raycasts ------------------------------------------------------------------

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsModule::Impl& impl;
    std::uint32_t layers;
    bool triggers;
    Collider* best = nullptr;
    btVector3 normal{0, 0, 0};
    RayCallback(const PhysicsModule::Impl& i, std::uint32_t mask, bool hit_triggers)
        : impl(i), layers(mask), triggers(hit_triggers) {}
    // Takes the place of Bullet's own group and mask test, so only triggers are filtered at this
    // stage. Layers wait until the collider is known, because the shapes of one compound may lie
    // on different layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!triggers && (proxy->m_collisionFilterGroup & (kGroupTrigger | kGroupBodyTrigger))) return false;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const Entity* hit = impl.entity_at(r.m_collisionObject->getUserIndex());
        // Returning the fraction unchanged rejects a hit without shortening the ray, so colliders
        // behind the rejected one can still be found.
        if (!hit) return m_closestHitFraction;
        const Entity& e = *hit;
        // For a compound shape Bullet passes the child's index in the triangle field; -1 stands
        // for an object with a single shape.
        const int child = (e.compound && r.m_localShapeInfo) ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = e.collider_for(child);
        if (!c || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const int layer = c->object().layer();
        // The range is tested first because shifting a 32-bit value by a negative count or by 32
        // and more is undefined. A collider on layer 3 needs bit value 8 in the mask.
        if (layer < 0 || layer > 31 || !(layers & (1u << layer))) return m_closestHitFraction;
        // Shortens the ray for the rest of the search, so only a nearer hit can replace this one.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = c;
        normal = normal_in_world ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

bool PhysicsModule::raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                            std::uint32_t layer_mask, RaycastHit& hit, bool hit_triggers) {
    ensure_built();
    if (!finite_or_warn({origin.x, origin.y, origin.z, direction.x, direction.y, direction.z, max_distance},
                        Input::World, nullptr, impl_->warned_inputs))
        return false;
    const float len = glm::length(direction);
    // Written as negations so that anything not greater than zero is refused. `hit` is left
    // untouched on every path that returns false.
    if (!(len > 0) || !(max_distance > 0)) return false;
    const glm::vec3 dir = direction / len;
    const btVector3 from = to_bt(origin), to = to_bt(origin + dir * max_distance);
    RayCallback cb(*impl_, layer_mask, hit_triggers);
    // The default sub-simplex test can pass straight through a very large box.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    impl_->world.rayTest(from, to, cb);
    if (!cb.best) return false;
    hit.collider = cb.best;
    hit.object = &cb.best->object();
    hit.rigidbody = cb.best->attached_rigidbody();
    // The fraction runs along the whole ray: 0.25 with a max_distance of 40 is a distance of 10.
    // The length of `direction` plays no part, as it was normalised above.
    hit.distance = float(cb.m_closestHitFraction) * max_distance;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(to_glm(cb.normal));
    return true;
}

// ---- Bullet access for platform packages -----------------------------------------

btDiscreteDynamicsWorld& bullet_world(PhysicsModule& module) { return module.impl().world; }

Collider* collider_of(const PhysicsModule& module, const btCollisionObject* object, int child_index) {
    if (!object) return nullptr;
    const auto& impl = module.impl();
    const Entity* e = impl.entity_at(object->getUserIndex());
    // Guards against an object that is not ours: its user index could happen to match a slot, so
    // the entity must really own this very object.
    if (!e || e->object.get() != object) return nullptr;
    return e->collider_for(child_index);
}

bool belongs_to(const btCollisionObject* object, const Rigidbody& body) {
    // The user index is an int, so only the low 31 bits of the id are compared: 0x80000005 is
    // matched as 5. A body without an id matches nothing.
    return object && body.physics_id() && object->getUserIndex2() == int(body.physics_id() & 0x7fffffff);
}

}  // namespace engine::physics
