/*
 * Runs rigid bodies through small scenes and compares their transforms and velocities with values
 * worked out by hand. Most tests build objects with the fixture's helpers, call tick() to bring
 * them into the simulation, then write settings, forces or velocities, tick again and read the
 * result. One tick is 0.02 seconds. Game code and the simulation write the same transforms, so
 * several tests check who wins when both do. Small components stand in for game code that has to
 * act inside a step or on a contact.
 */
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using Body = PhysicsTest;

// One constraint mask and the motion expected under it; true means the axis still moves or turns.
struct MaskCase {
    int mask;
    bool moves[3];  // position x, y, z
    bool turns[3];  // rotation about x, y, z
};

TEST_F(Body, ConstraintMasksFreezeExactlyTheNamedAxes) {
    // The position bits are 2, 4 and 8 for x, y and z, the rotation bits 16, 32 and 64. So 10 is 2
    // + 8, 14 is 2 + 4 + 8, 80 is 16 + 64, and 126 is all six together.
    const MaskCase cases[] = {
        {0, {true, true, true}, {true, true, true}},
        {10, {false, true, false}, {true, true, true}},   // position x and z
        {14, {false, false, false}, {true, true, true}},  // all positions
        {80, {true, true, true}, {false, true, false}},   // rotation x and z
        {126, {false, false, false}, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask));
        // Boxes of earlier rows stay in the world, so the mask also spaces them out. The closest
        // two stand at x = 100 and 140.
        auto& o = object("Box" + std::to_string(c.mask), {float(c.mask) * 10, 5, 0});
        auto& rb = dynamic_box(o);
        rb.use_gravity = false;
        rb.angular_drag = 0;
        rb.constraints = c.mask;
        // This tick brings the body into the simulation, and the start position is read after it.
        tick();
        const glm::vec3 start = o.transform().position();
        rb.add_force({1, 1, 1}, ForceMode::VelocityChange);
        rb.add_torque({1, 1, 1}, ForceMode::VelocityChange);
        tick(5);
        const glm::vec3 moved = o.transform().position() - start;
        const glm::vec3 spin = rb.angular_velocity();
        for (int axis = 0; axis < 3; ++axis) {
            // A speed of 1 over five ticks of 0.02 s covers 0.1, twice the limit, while a frozen
            // axis should stay near 0.
            EXPECT_EQ(std::abs(moved[axis]) > 0.05f, c.moves[axis]) << "position axis " << axis;
            EXPECT_EQ(std::abs(spin[axis]) > 0.5f, c.turns[axis]) << "rotation axis " << axis;
        }
    }
}

// A freeze set on a body already moving stops it along the frozen axes from
// the next step: Bullet's factors alone only stop new pushes.
TEST_F(Body, FreezeSetAtSpeedHoldsFromTheNextStepAndLetsGoWhenLifted) {
    struct Case {
        const char* how;
        int mask;
        bool set_velocity_after_mask;  // game code writes velocity in the same frame
    };
    const Case cases[] = {
        {"position x and z, as over a landing circle", FreezePositionX | FreezePositionZ, false},
        {"position, as under the airlift", FreezePosition, false},
        {"every axis, as the crash hold", FreezeAll, false},
        {"every axis with velocity written after the mask", FreezeAll, true},
    };
    ground();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto& o = object("Cruiser" + std::to_string(n), {float(n) * 30, 5, 0});
        ++n;
        auto& rb = dynamic_box(o);
        rb.use_gravity = false;
        rb.angular_drag = 0;
        tick();
        rb.set_velocity({15, 0, 12});
        rb.set_angular_velocity({2, 3, 1});
        // Three ticks at 15 along x cover 0.9, so the freeze meets a body that is really under
        // way.
        tick(3);
        const glm::vec3 held = o.transform().position();
        const glm::quat held_rot = o.transform().rotation();
        rb.constraints = c.mask;
        // The velocity is written after the mask but before the tick, and the freeze still has to
        // win.
        if (c.set_velocity_after_mask) rb.set_velocity({15, 0, 12});
        rb.add_force({20, 20, 20}, ForceMode::Force);
        tick(30);
        const glm::vec3 p = o.transform().position();
        // Shifting FreezePositionX by 0, 1 and 2 gives the x, y and z bits, so free axes are
        // skipped. In the first row that is y, which the force may move.
        for (int axis = 0; axis < 3; ++axis)
            if (c.mask & (FreezePositionX << axis)) {
                // A single unfrozen tick at speed 15 would move the body 0.3, so this limit does
                // not allow even one late step.
                EXPECT_NEAR(p[axis], held[axis], 1e-4f) << "position axis " << axis;
                EXPECT_EQ(rb.velocity()[axis], 0.0f) << "position axis " << axis;
            }
        // Compared with the whole mask, because a plain non-zero test would also pass with one
        // rotation axis frozen.
        if ((c.mask & FreezeRotation) == FreezeRotation) {
            // A quaternion and its negative are the same rotation, hence the absolute value; 1
            // means no turn at all.
            EXPECT_GT(std::abs(glm::dot(o.transform().rotation(), held_rot)), 0.99999f);
            EXPECT_EQ(glm::length(rb.angular_velocity()), 0.0f);
        }
        // Lifting the freeze lets it move again along every axis.
        rb.constraints = FreezeNone;
        tick();
        rb.set_velocity({4, 4, 4});
        tick(10);
        const glm::vec3 moved = o.transform().position() - p;
        // Speed 4 over ten ticks covers 0.8, so 0.5 leaves some room and still fails on an axis
        // that stayed frozen.
        for (int axis = 0; axis < 3; ++axis) EXPECT_GT(moved[axis], 0.5f) << "axis " << axis;
    }
}

TEST_F(Body, RelativeForceFollowsTheBodyAndUpTorqueTurnsRight) {
    auto& pushed = object("Pushed", {0, 5, 0});
    pushed.transform().set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto& a = dynamic_box(pushed);
    a.use_gravity = false;
    auto& turned = object("Turned", {10, 5, 0});
    auto& b = dynamic_box(turned);
    b.use_gravity = false;
    b.angular_drag = 0;
    tick();
    // Yawed a quarter turn right, the body's forward is world +x.
    EXPECT_NEAR(pushed.transform().forward().x, 1.0f, 1e-4f);
    for (int i = 0; i < 10; ++i) {
        // Local +z is world +x for this body, so the speed must build up in x and stay near zero
        // in z. A force wrongly taken in world space would do the reverse.
        a.add_relative_force({0, 0, 10});
        b.add_relative_torque({0, 1, 0});
        tick();
    }
    EXPECT_GT(a.velocity().x, 1.0f);
    EXPECT_NEAR(a.velocity().z, 0.0f, 1e-3f);
    // Clockwise seen from above: forward (+z) swings towards right (+x).
    EXPECT_GT(b.angular_velocity().y, 0.0f);
    EXPECT_GT(turned.transform().forward().x, 0.01f);
    // Right starts at +x and swings towards -z in the same turn, so both axes must agree on the
    // direction.
    EXPECT_GT(glm::dot(turned.transform().right(), glm::vec3(0, 0, -1)), 0.0f);
}

TEST_F(Body, ForceModesScaleByMassAndStep) {
    struct Case {
        ForceMode mode;
        float expected_speed;  // after one 0.02 s tick, mass 2, push 10 along x
    };
    // Force is divided by mass and multiplied by the step: 10 / 2 * 0.02 = 0.1. Acceleration
    // leaves out the mass and gives 0.2, Impulse leaves out the step and gives 5, and
    // VelocityChange leaves out both and gives 10.
    const Case cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
                          {ForceMode::Acceleration, 10.0f * 0.02f},
                          {ForceMode::Impulse, 10.0f / 2},
                          {ForceMode::VelocityChange, 10.0f}};
    int n = 0;
    for (const auto& c : cases) {
        auto& o = object("B" + std::to_string(n), {float(n) * 5, 5, 0});
        ++n;
        auto& rb = dynamic_box(o, glm::vec3(1), 2);
        rb.use_gravity = false;
        // The body joins the world here, so the push that follows acts over exactly one tick.
        tick();
        rb.add_force({10, 0, 0}, c.mode);
        tick();
        EXPECT_NEAR(rb.velocity().x, c.expected_speed, 1e-3f) << "mode " << int(c.mode);
    }
}

// Nudges its object along its own up axis before every physics step, as the
// helicopter's lift does.
struct Lifter : engine::Component {
    float per_step = 0.01f;
    // Writes the transform instead of pushing the body. The simulation has to accept the new
    // position and carry on from it.
    void fixed_update() override {
        auto& t = transform();
        t.set_position(t.position() + t.up() * per_step);
    }
};

TEST_F(Body, DynamicBodyMovedByGameCodeKeepsItsVelocity) {
    auto& o = object("Heli", {0, 10, 0});
    // Tilted by 30 degrees, up is about (-0.5, 0.87, 0). The nudges therefore work partly against
    // the velocity along x, and mixing up the two would show.
    o.transform().set_rotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    auto& rb = dynamic_box(o);
    rb.use_gravity = false;
    rb.angular_drag = 0;
    rb.set_velocity({1, 0, 0});
    const glm::vec3 start = o.transform().position();
    const glm::vec3 up = o.transform().up();
    o.add_component<Lifter>();
    const int steps = 50;
    tick(steps);
    // Fifty nudges of 0.01 give 0.5 along up, and speed 1 over 50 ticks gives 1 along x. From (0,
    // 10, 0) that ends near (0.75, 10.43, 0).
    const glm::vec3 expected = start + up * (0.01f * steps) + glm::vec3(1, 0, 0) * (0.02f * steps);
    EXPECT_NEAR(glm::distance(o.transform().position(), expected), 0.0f, 1e-4f);
    // A nudge of 0.01 per tick equals a speed of 0.5. None of it may end up in the body's
    // velocity.
    EXPECT_NEAR(glm::distance(rb.velocity(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(Body, KinematicBodyFollowsItsTransformAndPushesOthers) {
    ground();
    auto& pusher = object("Pusher", {-3, 0.5f, 0});
    auto& k = dynamic_box(pusher, {1, 1, 1}, 50);
    k.is_kinematic = true;
    auto& crate = object("Crate", {0, 0.5f, 0});
    auto& c = dynamic_box(crate);
    tick(10);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f);  // no gravity for it
    for (int i = 0; i < 100; ++i) {
        // A hundred moves of 0.05 take the pusher from x = -3 to 2, past the place where the crate
        // stands.
        pusher.transform().set_position(pusher.transform().position() + glm::vec3(0.05f, 0, 0));
        tick();
    }
    EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-4f);
    // The pusher's front face ends at x = 2.5, so a crate it had slid through, still near 0, would
    // fail here.
    EXPECT_GT(crate.transform().position().x, 2.4f);

    // Back to physics: it falls again.
    k.is_kinematic = false;
    pusher.transform().set_position({20, 5, 0});
    // Thirty ticks are 0.6 s, a free fall of nearly 1.8 from height 5, so it must be well below 4.
    tick(30);
    EXPECT_LT(pusher.transform().position().y, 4.0f);
    (void)c;
}

// Keeps an on-ground flag from the body's contacts, as a vehicle would.
struct GroundSensor : engine::Component {
    bool on_ground = false;
    // A normal with y above 0.7 leans less than about 45 degrees from straight up and counts as
    // ground. The flag is or-ed, so touching a wall later does not clear it.
    void on_collision_enter(const engine::Collision& c) override { on_ground = on_ground || c.normal.y > 0.7f; }
    void on_collision_exit(const engine::Collision&) override {
        // Leaving one object does not mean being in the air, as the body may still stand on
        // another. The flag is worked out again from the contacts that remain.
        on_ground = false;
        for (auto& c : PhysicsModule::of(engine()).contacts(*get_component<Rigidbody>()))
            on_ground = on_ground || c.normal.y > 0.7f;
    }
};

TEST_F(Body, FallsOntoGroundAndReportsGroundContact) {
    ground();
    auto& o = object("Box", {0, 3, 0});
    auto& rb = dynamic_box(o);
    auto& sensor = o.add_component<GroundSensor>();
    // After 0.2 s the box has dropped only about 0.2 of the 2.5 between its underside and the
    // ground, so no contact is expected yet.
    tick(10);
    EXPECT_FALSE(sensor.on_ground);
    // The fall takes about 0.7 s, and the 2 s reached here leave time to come to rest. The centre
    // then lies half a box height, 0.5, above the ground.
    tick(90);
    EXPECT_TRUE(sensor.on_ground);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.03f);
    auto contacts = physics.contacts(rb);
    ASSERT_FALSE(contacts.empty());
    EXPECT_EQ(contacts.front().other->name(), "Ground");
    EXPECT_GT(contacts.front().normal.y, 0.9f);  // pointing at us
    // Speed 6 for five ticks lifts the box by about half a unit. The ground contact ends, and the
    // sensor finds no other.
    rb.set_velocity({0, 6, 0});
    tick(5);
    EXPECT_FALSE(sensor.on_ground);
}

TEST_F(Body, BodiesComeAndGoAtRunTime) {
    ground();
    tick();
    // Taken with the ground already in the world, so the checks below count just what the test
    // adds and removes.
    const int base = physics.bullet_object_count();
    auto& o = object("Late", {0, 2, 0});
    dynamic_box(o);
    tick();
    EXPECT_EQ(physics.bullet_object_count(), base + 1);
    engine.destroy(o);
    tick(2);
    EXPECT_EQ(physics.bullet_object_count(), base);

    // A collider whose body is removed stays as a static collider.
    auto& p = object("Parent", {5, 2, 0});
    auto& rb = dynamic_box(p);
    // The body is already falling when it gets disabled, so any leftover motion would show in the
    // height compared below.
    tick(3);
    rb.set_enabled(false);
    const float y = p.transform().position().y;
    tick(10);
    EXPECT_FLOAT_EQ(p.transform().position().y, y);
    EXPECT_EQ(physics.bullet_object_count(), base + 1);
}

TEST_F(Body, ChildCollidersMakeOneCompoundBody) {
    ground();
    auto& car = object("Car", {0, 3, 0});
    // The body sits on the parent, which has no collider of its own. The two child boxes together
    // form its shape.
    auto& rb = car.add_component<Rigidbody>();
    rb.mass = 10;
    auto& front = object("Front", {0, 0, 2}, &car);
    front.add_component<BoxCollider>().size = {2, 1, 1};
    auto& back = object("Back", {0, 0, -2}, &car);
    back.add_component<BoxCollider>().size = {2, 1, 1};
    tick(150);
    // Resting level on both ends, children still where they were on it.
    EXPECT_NEAR(car.transform().position().y, 0.5f, 0.05f);
    // The children should keep their place relative to the car, so each must follow the body's
    // motion without drifting.
    EXPECT_NEAR(glm::distance(front.transform().position(), car.transform().transform_point({0, 0, 2})), 0, 1e-4f);
    EXPECT_NEAR(front.transform().position().y, back.transform().position().y, 0.02f);
    // The collider finds the body on its parent, as its own object has none.
    EXPECT_EQ(front.get_component<BoxCollider>()->attached_rigidbody(), &rb);
}

TEST_F(Body, RaycastFindsTheNearestColliderOnTheAskedLayers) {
    static_box("Near", {0, 0, 5}, {2, 2, 2});
    auto& far = static_box("Far", {0, 0, 10}, {2, 2, 2});
    far.set_layer(3);
    auto& zone = static_box("Zone", {0, 0, 2}, {2, 2, 2});
    // The zone reaches from z = 1 to 3, in front of both solid boxes, so a ray that counted
    // triggers would stop at it first.
    zone.get_component<BoxCollider>()->is_trigger = true;
    tick();
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object->name(), "Near");  // the trigger is not hit
    // Near is 2 deep and centred on z = 5, so its front face lies at 4, with the normal pointing
    // back at the ray's start.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The mask has one bit per layer. Bit 3 alone lets the ray pass through Near and reach Far
    // behind it.
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 3, hit));
    EXPECT_EQ(hit.object->name(), "Far");
    // A length of 3.5 ends before the nearest solid face at 4.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 3.5f, hit));
    // The last argument lets triggers count as hits, and the zone then comes first.
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, hit, true));
    EXPECT_EQ(hit.object->name(), "Zone");
    // A ray without a direction hits nothing and returns false.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0}, 100, hit));
}

TEST_F(Body, InterpolationBlendsTheLastTwoTicksUntilReset) {
    auto& o = object("Faller", {0, 10, 0});
    auto& rb = dynamic_box(o);
    rb.use_gravity = false;
    auto& badge = object("Badge", {0, 1, 0}, &o);
    tick();
    rb.set_velocity({0, -5, 0});
    tick();
    const float now = o.transform().position().y;
    // Falling at 5 for one tick of 0.02 s covers 0.1, so the previous tick was that much higher.
    const float before = now + 5 * 0.02f;
    // A blend of 0 gives the previous tick, 1 the latest and 0.5 the point halfway. Column 3 of
    // the matrix holds the position.
    EXPECT_NEAR(physics.interpolated_matrix(o, 0.0f)[3].y, before, 1e-4f);
    EXPECT_NEAR(physics.interpolated_matrix(o, 0.5f)[3].y, (before + now) / 2, 1e-4f);
    EXPECT_NEAR(physics.interpolated_matrix(o, 1.0f)[3].y, now, 1e-4f);
    // Objects carried by the body move with it.
    EXPECT_NEAR(physics.interpolated_matrix(badge, 0.0f)[3].y, before + 1, 1e-4f);
    // After the reset there is no earlier pose left to blend from, so even a blend of 0 gives the
    // current one.
    engine.reset_interpolation();
    EXPECT_NEAR(physics.interpolated_matrix(o, 0.0f)[3].y, now, 1e-4f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(Body, SettingsWrittenAsFieldsReachASleepingBody) {
    ground();
    auto& o = object("Crate", {0, 0.5f, 0});
    auto& rb = dynamic_box(o);
    // Four seconds at rest let the crate fall asleep. The ASSERT below matters because the rest of
    // the test means something only when it starts from sleep.
    tick(200);
    ASSERT_TRUE(rb.is_sleeping());
    // Made kinematic and lifted by game code (as a rewind does): it stays up.
    rb.is_kinematic = true;
    o.transform().set_position({0, 3, 0});
    tick(20);
    EXPECT_NEAR(o.transform().position().y, 3.0f, 1e-4f);
    // Back to physics without a move: it falls again within a few ticks.
    rb.is_kinematic = false;
    // Dropping from 3 to 2 takes about 0.45 s, some 23 ticks. Forty ticks leave a few for the body
    // to wake up, but a body still asleep would stay at 3.
    tick(40);
    EXPECT_LT(o.transform().position().y, 2.0f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(Body, BrokenInputIsRefusedWithAMessageAndTheWorldGoesOn) {
    // Starts from an empty log, so that the messages found below come from this test.
    engine::clear_log();
    ground();
    auto& mesh_obj = object("Broken mesh", {0, 0, 0});
    auto& mesh = mesh_obj.add_component<MeshCollider>();
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // There are three vertices, so the valid indices are 0 to 2 and 7 points past the end.
    mesh.triangles = {0, 1, 7};
    auto& o = object("Crate", {5, 3, 0});
    auto& rb = dynamic_box(o);
    tick(2);
    o.transform().set_position({std::nanf(""), 0, 0});
    tick();
    EXPECT_TRUE(engine::log_contains("MeshCollider on \"Broken mesh\" has a vertex index out of range"));
    EXPECT_TRUE(
        engine::log_contains("physics: \"Crate\" was given a position or rotation that is not a number; ignored"));
    // The crate carries on from where it was and lands; the rest of the world is fine.
    o.transform().set_position({5, 3, 0});
    // Both bad values are dropped, so the crate falls and lands as if neither call had been made.
    rb.add_force({std::nanf(""), 0, 0}, ForceMode::Impulse);
    rb.set_velocity({0, std::nanf(""), 0});
    tick(100);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.03f);
    EXPECT_TRUE(std::isfinite(rb.velocity().x));
}

// Every path a number from game code takes into the world drops one that is
// not finite, names the object once per kind of input, and leaves the body
// as it was.
TEST_F(Body, EveryInputPathDropsANonNumberAndSaysSoOncePerKind) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case {
        const char* path;
        std::function<void(Rigidbody&, PhysicsModule&)> give;
        const char* said;  // the warning, after "physics: "
    };
    // The bad value sits in a different component from row to row and is sometimes NaN, sometimes
    // an infinity, so a check on x alone or on NaN alone would not pass. The lambdas capture nan
    // and inf by reference, which holds because they are called within this test.
    const Case cases[] = {
        {"set_velocity",
         [&](Rigidbody& rb, PhysicsModule&) {
             rb.set_velocity({nan, 0, 0});
         },
         "\"Crate\" was given a velocity that is not a number; ignored"},
        {"set_angular_velocity",
         [&](Rigidbody& rb, PhysicsModule&) {
             rb.set_angular_velocity({0, inf, 0});
         },
         "\"Crate\" was given an angular velocity that is not a number; ignored"},
        {"add_force",
         [&](Rigidbody& rb, PhysicsModule&) {
             rb.add_force({0, 0, nan}, ForceMode::Impulse);
         },
         "\"Crate\" was given a force that is not a number; ignored"},
        {"add_force_at_position",
         [&](Rigidbody& rb, PhysicsModule&) {
             // The force itself is finite and only the point is bad, yet the whole call is refused
             // under the force warning.
             rb.add_force_at_position({1, 0, 0}, {0, -inf, 0});
         },
         "\"Crate\" was given a force that is not a number; ignored"},
        {"add_torque",
         [&](Rigidbody& rb, PhysicsModule&) {
             rb.add_relative_torque({nan, 0, 0});
         },
         "\"Crate\" was given a torque that is not a number; ignored"},
        {"move_position",
         [&](Rigidbody& rb, PhysicsModule&) {
             rb.move_position({0, nan, 0});
         },
         "\"Crate\" was given a position or rotation that is not a number; ignored"},
        {"set_gravity",
         [&](Rigidbody&, PhysicsModule& p) {
             // Gravity belongs to no object, so the warning names the world. Rays share the same
             // message.
             p.set_gravity({0, -inf, 0});
         },
         "the world was given a gravity or ray that is not a number; ignored"},
        {"raycast",
         [&](Rigidbody&, PhysicsModule& p) {
             RaycastHit hit;
             EXPECT_FALSE(p.raycast({nan, 1, 0}, {0, -1, 0}, 10, hit));
         },
         "the world was given a gravity or ray that is not a number; ignored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Warnings come once per object and kind, and two rows share the force message. In a
        // shared world the second of them would stay silent, so every row gets a new engine.
        engine::Engine fresh;
        auto& physics = fresh.add_module<PhysicsModule>();
        auto& ground = fresh.create_object("Ground");
        ground.transform().set_position({0, -0.5f, 0});
        ground.add_component<BoxCollider>().size = {50, 1, 50};
        auto& crate = fresh.create_object("Crate");
        crate.transform().set_position({0, 0.5f, 0});
        crate.add_component<BoxCollider>();
        auto& rb = crate.add_component<Rigidbody>();
        for (int i = 0; i < 60; ++i) fresh.frame(0.02);
        // The crate has settled for 60 frames by now. Clearing the log here leaves only what the
        // bad input causes.
        engine::clear_log();
        // The same bad value is given on three frames, yet the count below must be 1.
        for (int i = 0; i < 3; ++i) {
            c.give(rb, physics);
            fresh.frame(0.02);
        }
        int said = 0;
        // Each line that contains the text adds 1. A search is used because the logged line has
        // more in front of it.
        for (const auto& line : engine::log_lines()) said += line.text.find(c.said) != std::string::npos;
        EXPECT_EQ(said, 1);
        const glm::vec3 p = crate.transform().position();
        // A NaN or infinity in any one part carries over into the sum, so one check covers all
        // three.
        EXPECT_TRUE(std::isfinite(p.x + p.y + p.z));
        EXPECT_NEAR(p.y, 0.5f, 0.05f);
        // Matters most for the set_gravity row: the refused value must leave the default gravity
        // in place.
        EXPECT_NEAR(physics.gravity().y, -9.81f, 1e-4f);
        EXPECT_TRUE(std::isfinite(glm::length(rb.velocity()) + glm::length(rb.angular_velocity())));
    }
}

}  // namespace
}  // namespace physics_test
