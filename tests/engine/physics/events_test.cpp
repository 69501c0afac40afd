#include "engine/physics/bullet_access.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using Events = PhysicsTest;

// A trigger zone at the origin and a body that glides through it along x.
struct Zone {
    SceneObject* zone;
    Recorder* zone_log;
    SceneObject* runner;
    Recorder* runner_log;
    Rigidbody* body;
};

Zone glide_through(engine::Engine& e, float speed) {
    Zone z{};
    z.zone = &e.create_object("Zone");
    auto& box = z.zone->add_component<BoxCollider>();
    box.size = {2, 2, 2};
    box.is_trigger = true;
    z.zone_log = &z.zone->add_component<Recorder>();
    z.runner = &e.create_object("Runner");
    z.runner->set_tag("Player");
    z.runner->transform().set_position({-3, 0, 0});
    z.runner->add_component<SphereCollider>().radius = 0.5f;
    z.body = &z.runner->add_component<Rigidbody>();
    z.body->use_gravity = false;
    z.body->set_velocity({speed, 0, 0});
    z.runner_log = &z.runner->add_component<Recorder>();
    return z;
}

TEST_F(Events, TriggerReportsEnterStayExitOnBothSidesInOrder) {
    auto z = glide_through(engine, 5);
    tick(80);  // 8 m: through and out
    const std::vector<std::string> zone_story = {"trigger_enter:Runner:Player", "trigger_stay:Runner:Player",
                                                 "trigger_exit:Runner:Player"};
    EXPECT_EQ(z.zone_log->story(), zone_story);
    const std::vector<std::string> runner_story = {"trigger_enter:Zone:Untagged", "trigger_stay:Zone:Untagged",
                                                   "trigger_exit:Zone:Untagged"};
    EXPECT_EQ(z.runner_log->story(), runner_story);
    // A 1 m ball through a 2 m zone at 0.1 m per tick: inside for about 30 ticks.
    EXPECT_NEAR(z.zone_log->count("trigger_stay:Runner:Player"), 28, 3);
    EXPECT_EQ(z.zone_log->last.front().other_body, z.body);
    EXPECT_EQ(z.zone_log->last.front().own_collider, z.zone->get_component<BoxCollider>());
}

TEST_F(Events, StaticCollidersNeverSetOffStaticTriggers) {
    auto z = glide_through(engine, 0);
    z.body->set_enabled(false);  // the ball is now a static collider inside the zone
    tick(5);
    EXPECT_TRUE(z.zone_log->events.empty());
}

// A pile of static colliders and static triggers that all overlap one
// another: no pair among them is ever made, yet a body reaches each of them,
// one falling in, one asleep when a trigger appears around it (it is found
// when it wakes), one awake when a collider appears under it.
TEST_F(Events, OverlappingStaticsNeverPairButBodiesStillReachThem) {
    for (int i = 0; i < 60; ++i) {
        auto& o = static_box("Pile" + std::to_string(i), {float(i % 5) * 0.2f, 0, float(i % 3) * 0.2f}, {4, 1, 4});
        o.get_component<BoxCollider>()->is_trigger = i % 3 == 0;
    }
    auto& pile_log = engine.find("Pile1")->add_component<Recorder>();
    auto& zone_log = engine.find("Pile0")->add_component<Recorder>();
    tick();
    auto& pairs = *bullet_world(physics).getPairCache();
    EXPECT_EQ(pairs.getNumOverlappingPairs(), 0);

    auto& faller = object("Faller", {0.2f, 3, 0.2f});
    dynamic_box(faller);
    faller.add_component<Recorder>();
    tick(60);
    EXPECT_GT(pile_log.count("enter:Faller:Untagged"), 0);
    EXPECT_GT(zone_log.count("trigger_enter:Faller:Untagged"), 0);
    // Only the faller's own pairs: one per pile box it overlaps, at most.
    EXPECT_LE(pairs.getNumOverlappingPairs(), 60);

    ground();
    auto& sleeper = object("Sleeper", {30, 0.5f, 0});
    auto& sleeper_body = dynamic_box(sleeper);
    tick(120);
    ASSERT_TRUE(sleeper_body.is_sleeping());
    auto& late_zone = static_box("LateZone", {30, 0.5f, 0}, {3, 3, 3});
    late_zone.get_component<BoxCollider>()->is_trigger = true;
    auto& late_log = late_zone.add_component<Recorder>();
    tick(5);
    sleeper_body.wake_up();
    tick(2);
    EXPECT_EQ(late_log.count("trigger_enter:Sleeper:Untagged"), 1);

    auto& hoverer = object("Hoverer", {-30, 5, 0});
    auto& hover_body = dynamic_box(hoverer);
    hover_body.use_gravity = false;
    hover_body.can_sleep = false;
    tick(2);
    auto& shelf = static_box("Shelf", {-30, 4.25f, 0}, {3, 0.5f, 3});
    auto& shelf_log = shelf.add_component<Recorder>();
    hover_body.set_velocity({0, -1, 0});
    tick(30);
    EXPECT_GT(shelf_log.count("enter:Hoverer:Untagged"), 0);
    EXPECT_NEAR(hoverer.transform().position().y, 5.0f, 0.05f);
}

// Static colliders and triggers that come and go are rebuilt on their own,
// not with the whole world: what they do must not change for that, nor
// when a collider that joins or leaves a body's shape comes in between.
TEST_F(Events, StaticCollidersAndTriggersComingAndGoingKeepTheirEffect) {
    ground();
    auto& zone = static_box("Zone", {0, 1, 0}, {4, 2, 4});
    zone.get_component<BoxCollider>()->is_trigger = true;
    auto& zone_log = zone.add_component<Recorder>();
    auto& shelf = static_box("Shelf", {10, 2, 0}, {3, 0.5f, 3});
    auto& crate = object("Crate", {0, 0.5f, 0});
    dynamic_box(crate).can_sleep = false;
    auto& crate_log = crate.add_component<Recorder>();
    auto& boxed = object("Boxed", {10, 2.75f, 0});
    dynamic_box(boxed).can_sleep = false;
    tick(30);
    ASSERT_EQ(zone_log.count("trigger_enter:Crate:Untagged"), 1);
    EXPECT_NEAR(boxed.transform().position().y, 2.75f, 0.05f);

    zone.set_active(false);
    tick(2);
    zone.set_active(true);
    tick(2);
    // The zone's own object was off when the contact ended: only the crate hears that.
    EXPECT_EQ(crate_log.count("trigger_exit:Zone:Untagged"), 1);
    EXPECT_EQ(crate_log.count("trigger_enter:Zone:Untagged"), 2);
    EXPECT_EQ(zone_log.count("trigger_enter:Crate:Untagged"), 2);

    // A collider joining the crate's shape between two static changes.
    auto& handle = object("Handle", {0, 0, 0.6f}, &crate);
    handle.add_component<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    shelf.set_active(false);
    tick(40);
    EXPECT_LT(boxed.transform().position().y, 1.0f) << "the shelf went, the box should have fallen";
    EXPECT_EQ(handle.get_component<BoxCollider>()->attached_rigidbody(), crate.get_component<Rigidbody>());
    shelf.set_active(true);
    boxed.transform().set_position({10, 2.75f, 0});
    tick(30);
    EXPECT_NEAR(boxed.transform().position().y, 2.75f, 0.05f) << "the shelf is back and holds the box";
    EXPECT_EQ(crate_log.count("trigger_exit:Zone:Untagged"), 1) << "the crate is still in the zone";
}

TEST_F(Events, DeactivatedBodyInsideTriggerLeavesWithAnExit) {
    auto z = glide_through(engine, 5);
    tick(40);
    ASSERT_EQ(z.zone_log->events.back(), "trigger_stay:Runner:Player");
    z.runner->set_active(false);
    tick(3);
    EXPECT_EQ(z.zone_log->events.back(), "trigger_exit:Runner:Player");
    EXPECT_EQ(z.zone_log->count("trigger_exit:Runner:Player"), 1);
    // It comes back where it was: a new enter.
    z.runner->set_active(true);
    tick();
    EXPECT_EQ(z.zone_log->events.back(), "trigger_enter:Runner:Player");
}

TEST_F(Events, DestroyedBodyInsideTriggerStopsBeingReported) {
    auto z = glide_through(engine, 5);
    tick(40);
    engine.destroy(*z.runner);
    tick();  // destroyed at the end of this frame
    const auto seen = z.zone_log->events.size();
    tick(5);
    EXPECT_EQ(z.zone_log->events.size(), seen);
    EXPECT_EQ(physics.bullet_object_count(), 1);
}

// Destroys whatever enters its trigger, from inside the callback.
struct Shredder : engine::Component {
    void on_trigger_enter(const engine::Collision& c) override {
        if (c.other_body_object) engine().destroy(*c.other_body_object);
    }
};

TEST_F(Events, DestroyingTheOtherSideFromACallbackIsSafe) {
    auto z = glide_through(engine, 5);
    z.zone->add_component<Shredder>();
    tick(80);
    EXPECT_EQ(engine.find("Runner"), nullptr);
    EXPECT_EQ(z.zone_log->count("trigger_enter:Runner:Player"), 1);
}

TEST_F(Events, ChildColliderOfACompoundBodyReportsToBothObjects) {
    auto& zone = engine.create_object("Zone");
    zone.transform().set_position({0, 0, 3});
    auto& box = zone.add_component<BoxCollider>();
    box.size = {2, 2, 2};
    box.is_trigger = true;
    auto& zone_log = zone.add_component<Recorder>();

    auto& car = engine.create_object("Car");
    car.set_tag("Player");
    auto& rb = car.add_component<Rigidbody>();
    rb.use_gravity = false;
    car.add_component<BoxCollider>().size = {1, 1, 1};
    auto& car_log = car.add_component<Recorder>();
    auto& nose = engine.create_object("Nose", &car);
    nose.transform().set_local_position({0, 0, 1.5f});
    nose.add_component<SphereCollider>().radius = 0.4f;
    auto& nose_log = nose.add_component<Recorder>();
    tick();
    // Only the nose reaches the zone (which starts at z = 2).
    rb.set_velocity({0, 0, 2});
    tick(20);
    rb.set_velocity({0, 0, 0});
    tick(3);
    ASSERT_FALSE(zone_log.events.empty());
    EXPECT_EQ(zone_log.story().front(), "trigger_enter:Nose:Untagged");
    EXPECT_EQ(zone_log.count("trigger_enter:Car:Player"), 0);
    EXPECT_EQ(zone_log.last.front().other_body, &rb);
    EXPECT_EQ(zone_log.last.front().other_body_object, &car);
    EXPECT_EQ(nose_log.story().front(), "trigger_enter:Zone:Untagged");
    EXPECT_EQ(car_log.story().front(), "trigger_enter:Zone:Untagged");
    EXPECT_EQ(car_log.last.front().own_collider, nose.get_component<SphereCollider>());
}

TEST_F(Events, EachContactEndsOnItsOwnWhileOthersRemain) {
    auto& left = static_box("Left", {-2, 0.5f, 0}, {1, 1, 1});
    static_box("Right", {2, 0.5f, 0}, {1, 1, 1});
    auto& plank = engine.create_object("Plank");
    plank.transform().set_position({0, 1.2f, 0});
    plank.add_component<BoxCollider>().size = {6, 0.2f, 1};
    plank.add_component<Rigidbody>();
    auto& log = plank.add_component<Recorder>();
    tick(60);
    EXPECT_EQ(log.count("enter:Left:Untagged"), 1);
    EXPECT_EQ(log.count("enter:Right:Untagged"), 1);
    EXPECT_EQ(log.count("exit:Left:Untagged"), 0);

    // The left pillar drops away from under the resting plank.
    left.transform().set_position({-2, -5, 0});
    log.events.clear();
    tick(3);
    EXPECT_EQ(log.count("exit:Left:Untagged"), 1);
    EXPECT_EQ(log.count("exit:Right:Untagged"), 0);
    EXPECT_GE(log.count("stay:Right:Untagged"), 2);
    ASSERT_FALSE(physics.contacts(*plank.get_component<Rigidbody>()).empty());
}

TEST_F(Events, SimultaneousCollisionsWithSeveralBodiesAreKeptApart) {
    ground();
    auto& log_obj = engine.create_object("Floor sensor");
    (void)log_obj;
    std::vector<Recorder*> logs;
    for (int i = 0; i < 3; ++i) {
        auto& o = engine.create_object("Crate" + std::to_string(i));
        o.transform().set_position({float(i) * 2, 0.6f, 0});
        o.add_component<BoxCollider>().size = {1, 1, 1};
        o.add_component<Rigidbody>();
        logs.push_back(&o.add_component<Recorder>());
    }
    tick(20);
    for (auto* l : logs) EXPECT_EQ(l->count("enter:Ground:Untagged"), 1);
    // Lift the middle one off: only it reports the end of its contact.
    auto* mid = engine.find("Crate1");
    mid->get_component<Rigidbody>()->set_velocity({0, 4, 0});
    tick(5);
    EXPECT_EQ(logs[1]->count("exit:Ground:Untagged"), 1);
    EXPECT_EQ(logs[0]->count("exit:Ground:Untagged"), 0);
    EXPECT_EQ(logs[2]->count("exit:Ground:Untagged"), 0);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A small tumbling pile with a trigger, built and run in a fresh engine.
std::vector<float> run_pile(std::vector<std::string>& events) {
    engine::Engine e;
    e.add_module<PhysicsModule>();
    auto& g = e.create_object("Ground");
    g.transform().set_position({0, -0.5f, 0});
    g.add_component<BoxCollider>().size = {40, 1, 40};
    auto& zone = e.create_object("Zone");
    zone.transform().set_position({0, 1, 0});
    auto& zc = zone.add_component<BoxCollider>();
    zc.size = {3, 2, 3};
    zc.is_trigger = true;
    auto& log = zone.add_component<Recorder>();
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 12; ++i) {
        auto& o = e.create_object("B" + std::to_string(i));
        o.transform().set_position({0.3f * float(i % 3), 1 + 1.1f * float(i), 0.2f * float(i % 2)});
        o.transform().set_rotation(glm::angleAxis(0.3f * float(i), glm::normalize(glm::vec3(1, 2, 3))));
        o.add_component<BoxCollider>();
        o.add_component<Rigidbody>();
        boxes.push_back(&o);
    }
    for (int i = 0; i < 300; ++i) e.frame(0.02);
    std::vector<float> state;
    for (auto* b : boxes) {
        const glm::vec3 p = b->transform().position();
        state.insert(state.end(), {p.x, p.y, p.z});
    }
    events = log.events;
    return state;
}

TEST(PhysicsDeterminism, SameWorldSameInputsSameResultInFreshEngines) {
    std::vector<std::string> first_events, second_events;
    const auto first = run_pile(first_events);
    const auto second = run_pile(second_events);
    EXPECT_EQ(first, second);  // bit for bit
    EXPECT_EQ(first_events, second_events);
    EXPECT_FALSE(first_events.empty());
}

}  // namespace
}  // namespace physics_test
