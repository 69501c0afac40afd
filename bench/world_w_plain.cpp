// World W on plain Bullet, no scene graph: the yardstick for the engine build.
// Tuned the way a mostly static world is tuned in Bullet: static and sleeping
// objects keep their bounding boxes, triggers are ghost objects whose overlaps
// are read from the world's own contact manifolds, so a trigger and a sleeping
// body are never re-tested.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "bench/world_w_layout.h"

namespace {

using namespace world_w;

btVector3 bt(Vec v) { return {v.x, v.y, v.z}; }
// Bullet's box shape takes half extents, while the layout stores full sizes.
btVector3 half(Vec v) { return {v.x / 2, v.y / 2, v.z / 2}; }

// Wheel rays see static and dynamic bodies, never triggers or the chassis.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}
    // Returns the body hit, or null when the wheel hangs in the air; result is filled in only on a
    // hit.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* me)
                : ClosestRayResultCallback(a, b), self(me) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                // The ray starts at a wheel mount inside the chassis box, so the car's own body
                // has to be skipped or it could be taken for the ground.
                if (proxy->m_clientObject == self) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
        } cb(from, to, &chassis_);
        // The ray poses as a dynamic object because static bodies accept only that group; leaving
        // the trigger group out of the mask lets it pass through triggers.
        cb.m_collisionFilterGroup = kGroupDynamic;
        cb.m_collisionFilterMask = kGroupStatic | kGroupDynamic;
        // The default sub-simplex ray test misses the big ground box at larger scales.
        cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
        if (!body) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        // The fraction runs from 0 at the mount to 1 at the ray's end. With a ray 1.0 long, 0.8
        // means the ground is 0.8 away, which leaves 0.4 of suspension after the 0.4 wheel radius.
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btRigidBody*>(body);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
};

// Owns the whole Bullet scene. Bullet keeps raw pointers to shapes, motion states and bodies, so
// member order matters: members are destroyed in reverse, which frees the vehicle before its
// raycaster, bodies before their shapes, and the dynamics world before the parts it was built
// from.
struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGhostObject>> triggers;
    btRigidBody* chassis = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;

    World() {
        world.setGravity({0, kGravity, 0});
        world.setForceUpdateAllAabbs(false);
    }
    ~World() {
        // Everything is taken out of the world here because the vectors free their objects before
        // the world member itself is destroyed.
        if (vehicle) world.removeAction(vehicle.get());
        for (auto& t : triggers) world.removeCollisionObject(t.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    btBoxShape* box_shape(Vec size) {
        // The vector holds pointers, so its growth never moves a shape that a body already refers
        // to.
        shapes.push_back(std::make_unique<btBoxShape>(half(size)));
        return static_cast<btBoxShape*>(shapes.back().get());
    }

    btRigidBody* add_body(const Box& b, float mass, float friction, int group, int mask) {
        auto* shape = box_shape(b.size);
        btVector3 inertia(0, 0, 0);
        // Mass 0 makes a Bullet body static, and its inertia stays zero. The ground and the
        // buildings are added this way.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btTransform t;
        t.setIdentity();
        t.setOrigin(bt(b.centre));
        motions.push_back(std::make_unique<btDefaultMotionState>(t));
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), shape, inertia);
        info.m_friction = friction;
        info.m_restitution = 0;
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get(), group, mask);
        return bodies.back().get();
    }

    void add_trigger(const Box& b) {
        auto ghost = std::make_unique<btGhostObject>();
        ghost->setCollisionShape(box_shape(b.size));
        btTransform t;
        t.setIdentity();
        // The place must be set before the ghost joins the world: an inactive object's bounding
        // box is not refreshed later, since forced updates are off.
        t.setOrigin(bt(b.centre));
        ghost->setWorldTransform(t);
        // Without the no-response flag the solver would push bodies out of the trigger instead of
        // letting them pass.
        ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(ghost.get(), kGroupTrigger, kMaskTrigger);
        // Counted as inactive, so the dispatcher skips its pairs with sleeping bodies.
        ghost->setActivationState(ISLAND_SLEEPING);
        triggers.push_back(std::move(ghost));
    }

    // Moving bodies first: their broadphase ids, and so the solver's order, do
    // not depend on the size of the city, which keeps the scaling runs comparable.
    void build(const Layout& layout) {
        add_body(layout.ground(), 0, kStaticFriction, kGroupStatic, kMaskStatic);
        for (int n = 0; n < kDynamicBoxes; ++n)
            add_body(Layout::dynamic_box(n), 1, kDynamicFriction, kGroupDynamic, kMaskDynamic);

        chassis = add_body({Vehicle::start, Vehicle::chassis_size}, Vehicle::mass, kDynamicFriction, kGroupDynamic,
                           kMaskDynamic);
        // Keeps the car from falling asleep if it slows down, so it stays simulated for the whole
        // run.
        chassis->setActivationState(DISABLE_DEACTIVATION);
        raycaster = std::make_unique<WheelRaycaster>(world, *chassis);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = Vehicle::stiffness;
        tuning.m_suspensionDamping = Vehicle::damping_relaxation;
        tuning.m_suspensionCompression = Vehicle::damping_compression;
        tuning.m_maxSuspensionTravelCm = Vehicle::max_travel_cm;
        tuning.m_maxSuspensionForce = Vehicle::max_suspension_force;
        tuning.m_frictionSlip = Vehicle::friction_slip;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
        // Axis indices for right, up and forward: x, y and z.
        vehicle->setCoordinateSystem(0, 1, 2);
        // Wheels 0 and 1 are the front pair. Suspension points down and the axle runs along -x,
        // both in chassis space.
        for (int w = 0; w < 4; ++w) {
            auto& info = vehicle->addWheel(bt(Vehicle::wheels[w]), {0, -1, 0}, {-1, 0, 0}, Vehicle::rest_length,
                                           Vehicle::wheel_radius, tuning, w < 2);
            // Roll influence is not part of the tuning struct, so it is set on each wheel after it
            // is added.
            info.m_rollInfluence = Vehicle::roll_influence;
        }
        // As an action, the vehicle is updated by the world inside each physics step, which is
        // when the wheel rays are cast.
        world.addAction(vehicle.get());
        for (int k = 0; k < layout.trigger_count(); ++k) add_trigger(layout.trigger(k));
        for (int i = 0; i < layout.building_count(); ++i)
            add_body(layout.building(i), 0, kStaticFriction, kGroupStatic, kMaskStatic);
    }

    // (trigger, body) pairs whose shapes intersect, sorted, from this step's manifolds.
    void overlaps(std::vector<std::pair<const void*, const void*>>& out) const {
        out.clear();
        auto* d = const_cast<btCollisionDispatcher*>(&dispatcher);
        int n = d->getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            bool ta = a->getBroadphaseHandle()->m_collisionFilterGroup & kGroupTrigger;
            bool tb = b->getBroadphaseHandle()->m_collisionFilterGroup & kGroupTrigger;
            // Equal flags mean an ordinary contact between two bodies, such as a box on the
            // ground, which is no trigger overlap.
            if (ta == tb) continue;
            bool touching = false;
            for (int c = 0; c < m->getNumContacts() && !touching; ++c)
                touching = m->getContactPoint(c).getDistance() <= 0;
            if (!touching) continue;
            // The trigger goes first whichever side of the manifold it was on, so the same overlap
            // gives an equal pair in every step.
            out.emplace_back(ta ? a : b, ta ? b : a);
        }
        // run_loop's merge walk needs sorted lists without repeats. Pointer order has no meaning
        // beyond being the same from step to step.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
};

// The timed loop, on its own so that an instruction count can be limited to
// it: valgrind --tool=callgrind --toggle-collect='*run_loop*'.
struct Loop {
    // The 400 scene objects exist only as their script state.
    std::vector<btQuaternion> spin = std::vector<btQuaternion>(kRotatingObjects, btQuaternion::getIdentity());
    std::vector<float> blink_clock = std::vector<float>(kSceneObjects - kRotatingObjects, 0.0f);
    std::vector<char> visible = std::vector<char>(kSceneObjects - kRotatingObjects, 1);
    long enters = 0, exits = 0;
    int steps = 0;
};

[[gnu::noinline]] void run_loop(World& w, Loop& l) {
    // The previous list starts empty, so overlaps found in the first step count as enters. Pairs
    // still touching at the end get no exit, so enters minus exits is the number left.
    std::vector<std::pair<const void*, const void*>> before, now;
    const float dt = float(kFrameDelta);
    const btVector3 up(0, 1, 0);
    for (int f = 1; f <= kFrames; ++f) {
        // Whole-number arithmetic keeps 50 steps per 60 frames without rounding drift: frame 1
        // owes 0 steps, frame 2 owes 1, frames 6 and 7 both owe 5, and frame 3600 owes 3000. A
        // frame therefore runs at most one step.
        int due = f * 50 / 60;
        while (l.steps < due) {
            // Uses the count before it is raised, so the first step steers with 0.
            float steer = steering_at_step(l.steps);
            w.vehicle->setSteeringValue(steer, 0);
            w.vehicle->setSteeringValue(steer, 1);
            w.vehicle->applyEngineForce(Vehicle::engine_force, 2);
            w.vehicle->applyEngineForce(Vehicle::engine_force, 3);
            // The time passed equals the fixed step, so Bullet advances exactly one step and
            // carries no remainder over.
            w.world.stepSimulation(kStep, 1, kStep);
            ++l.steps;
            w.overlaps(now);
            // Both lists are sorted: one merge walk gives enters and exits.
            std::size_t i = 0, j = 0;
            // With before = {A, C} and now = {B, C}, A is an exit, B an enter, and C advances both
            // lists without being counted.
            while (i < before.size() || j < now.size()) {
                if (j == now.size() || (i < before.size() && before[i] < now[j]))
                    ++l.exits, ++i;
                else if (i == before.size() || now[j] < before[i])
                    ++l.enters, ++j;
                else
                    ++i, ++j;
            }
            // Makes this step's list the previous one and hands the old storage to overlaps, which
            // clears it before use.
            std::swap(before, now);
        }
        // About 25.08 degrees per frame. Scripts run once per frame, not per physics step, and one
        // turn serves all spinners.
        const btQuaternion turn(up, btRadians(kSpinDegreesPerSecond * dt));
        for (auto& q : l.spin) q = q * turn;
        for (std::size_t m = 0; m < l.blink_clock.size(); ++m) {
            l.blink_clock[m] += dt;
            if (l.blink_clock[m] >= 1.0f) {
                // Subtracting the second instead of resetting to zero keeps the excess, so the
                // blink rate does not drift.
                l.blink_clock[m] -= 1.0f;
                l.visible[m] = !l.visible[m];
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Layout layout{parse_scale(argc, argv)};
    World w;
    w.build(layout);
    Loop l;

    // The clock starts after build, so setup is left out of the figure.
    auto t0 = Clock::now();
    run_loop(w, l);
    double loop_ms = ms_since(t0);

    btVector3 p = w.chassis->getWorldTransform().getOrigin();
    int wheels = 0;
    // The contact flag is a bool, so the sum is the number of wheels on the ground.
    for (int i = 0; i < w.vehicle->getNumWheels(); ++i)
        wheels += w.vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
    Report{
        "plain Bullet", layout.scale, loop_ms, l.steps, l.enters, l.exits, {float(p.x()), float(p.y()), float(p.z())},
        wheels}
        .print();
    // Keep the script state observable so the loop is not optimised away.
    float checksum = 0;
    for (auto& q : l.spin) checksum += float(q.w());
    for (char v : l.visible) checksum += float(v);
    // Goes to stderr to keep stdout to the report lines; run_plain discards stderr.
    std::fprintf(stderr, "scripts checksum %.3f\n", checksum);
    return 0;
}
