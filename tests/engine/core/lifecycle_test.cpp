/*
 * Pins down when the engine calls components, using Probe components that write "label:callback"
 * entries into one shared journal. A test builds objects, runs frames with fixed deltas and
 * compares the journal, taking it out between steps so that each comparison covers only what
 * happened since. Timed calls, routines, the clock, lookup and copying of objects are checked
 * through the same fixture. The event test at the end uses neither the engine nor the journal.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "tests/support/probe.h"

using engine::Engine;
using testing_support::Probe;

namespace {

// Copies the entries and then empties the journal, so a second call in a row returns nothing.
std::vector<std::string> take_journal() {
    auto j = Probe::journal();
    Probe::journal().clear();
    return j;
}

// The colon belongs to the match, so label "c" picks "c:awake" but not "cc:awake". Returned
// entries have lost the label: "c:awake" becomes "awake".
std::vector<std::string> only(const std::vector<std::string>& j, const std::string& label) {
    std::vector<std::string> out;
    for (auto& e : j)
        if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
    return out;
}

class Lifecycle : public ::testing::Test {
protected:
    // The journal is shared by all probes and outlives the engine of a single test, so entries
    // from the previous test would still be in it.
    void SetUp() override { Probe::journal().clear(); }
    Engine engine;
    // For an object already in the engine, the probe wakes inside add_component, before its label
    // is set. Its awake and enable entries therefore carry the default label, and tests that
    // compare whole journals must take these out first.
    Probe& probe(engine::SceneObject& o, const std::string& label) {
        auto& p = o.add_component<Probe>();
        p.label = label;
        return p;
    }
};

TEST_F(Lifecycle, FirstFrameRunsCallbacksInFrameOrder) {
    // Wake-up and enable happen when the object is adopted; the label is set after, so
    // build detached first.
    auto& o = engine.objects().create_detached("A");
    auto& p = o.add_component<Probe>();
    p.label = "a";
    engine.objects().adopt(o);
    engine.frame(0.02);  // exactly one physics tick
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:fixed", "a:update",
                                                        "a:late", "a:eof"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
    auto& parent = engine.objects().create_detached("P");
    parent.set_active(false);
    auto& child = engine.objects().create_detached("C");
    // The child is active itself; only the parent above it is not, and that alone must hold back
    // its callbacks.
    child.transform().set_parent(&parent.transform());
    child.add_component<Probe>().label = "c";
    engine.objects().adopt(parent);
    engine.frame(1.0 / 60);
    EXPECT_TRUE(take_journal().empty());
    // Wake-up and enable come inside this call, without a frame, while start waits for the next
    // frame.
    parent.set_active(true);
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"c:awake", "c:enable"}));
    engine.frame(1.0 / 60);
    auto j = only(take_journal(), "c");
    ASSERT_FALSE(j.empty());
    EXPECT_EQ(j.front(), "start");
    parent.set_active(false);
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"c:disable"}));
    parent.set_active(true);
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"c:enable"}));  // awake only once
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateJoinsNextFrame) {
    struct Spawner : engine::Component {
        bool done = false;
        void update() override {
            if (done) return;
            // Without this flag each frame would add one more probe.
            done = true;
            auto& p = object().add_component<Probe>();
            p.label = "late";
        }
    };
    auto& o = engine.create_object("S");
    o.add_component<Spawner>();
    engine.frame(1.0 / 60);
    auto j = only(take_journal(), "probe");  // label set after awake/enable
    EXPECT_EQ(j, (std::vector<std::string>{"awake", "enable"}));
    engine.frame(1.0 / 60);
    // A start in the first frame would have been written under "late" and thrown away by the
    // take_journal call above. Finding it first here proves that it waited for this frame.
    j = only(take_journal(), "late");
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j[0], "start");
    EXPECT_NE(std::find(j.begin(), j.end(), "update"), j.end());
}

TEST_F(Lifecycle, DestroyIsDeferredToEndOfFrame) {
    auto& o = engine.create_object("D");
    probe(o, "d");
    engine::Ref<engine::SceneObject> ref(&o);
    engine.frame(1.0 / 60);
    // Drops the start-up entries, so the final comparison covers only what follows destroy.
    take_journal();
    engine.destroy(o);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    // Lookup stops finding the object at once, although the reference above still holds.
    EXPECT_EQ(engine.find("D"), nullptr);
    engine.frame(1.0 / 60);
    EXPECT_FALSE(ref);
    // There is no update entry: between the destroy call and the end of the frame the object gets
    // no more frame callbacks.
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"d:disable", "d:destroy"}));
}

TEST_F(Lifecycle, MissingReferenceStopsOnlyThatCallback) {
    auto& a = engine.create_object("A");
    auto& pa = probe(a, "a");
    // The failing update costs that component only the one callback: its late step still runs in
    // the same frame, and so does the update of the other object.
    pa.throw_in_update = true;
    auto& b = engine.create_object("B");
    probe(b, "b");
    engine::clear_log();
    engine.frame(1.0 / 60);
    auto j = take_journal();
    EXPECT_NE(std::find(j.begin(), j.end(), "b:update"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "a:late"), j.end());
    bool logged = false;
    // One line has to name the object, the component type, the callback and the reason together;
    // spread over several lines they do not count.
    for (auto& l : engine::log_texts())
        if (l.find("A (Probe) update") != std::string::npos && l.find("reference not set") != std::string::npos)
            logged = true;
    EXPECT_TRUE(logged);
}

TEST_F(Lifecycle, AppPauseReachesActiveComponents) {
    auto& o = engine.create_object("P");
    probe(o, "p");
    engine.frame(1.0 / 60);
    take_journal();
    engine.send_app_pause(true);
    engine.send_app_pause(false);
    // Both entries are there without a frame in between, so the calls are delivered directly.
    EXPECT_EQ(take_journal(), (std::vector<std::string>{"p:pause", "p:resume"}));
}

// ---- timed calls and routines ------------------------------------------------

TEST_F(Lifecycle, TimedCallsRunOnScaledTimeAndDieWithTheirComponent) {
    auto& o = engine.create_object("T");
    auto& p = probe(o, "t");
    engine.frame(1.0 / 60);
    p.invoke("Count", 0.5);
    for (int i = 0; i < 20; ++i) engine.frame(1.0 / 60);  // ~0.33 s
    EXPECT_EQ(p.calls, 0);
    engine.set_time_scale(0);
    for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60);  // frozen: nothing happens
    EXPECT_EQ(p.calls, 0);
    engine.set_time_scale(1);
    // 12 frames add 0.2 s to the 0.33 s from before the freeze, which passes 0.5 s. Had the 2 s of
    // frozen frames counted, the call would have come earlier.
    for (int i = 0; i < 12; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(p.calls, 1);

    p.invoke("Count", 0.1);
    engine.destroy(o);
    engine.frame(1.0 / 60);
    // Half a second is well past the 0.1 s delay. The probe is gone after the previous frame, so
    // its counter can no longer be read here.
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60);  // no crash, no call
}

TEST_F(Lifecycle, CancelledTimedCallNeverRuns) {
    auto& o = engine.create_object("T");
    auto& p = probe(o, "t");
    p.invoke("Count", 0.1);
    p.invoke("Count", 0.2);
    EXPECT_TRUE(p.is_invoking("Count"));
    // Without a name it drops both pending calls, and is_invoking without a name then asks about
    // any call at all.
    p.cancel_invokes();
    EXPECT_FALSE(p.is_invoking());
    for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(p.calls, 0);
}

// The routine keeps references, not copies, so the probe and the caller's stage must live until it
// ends or is stopped. The number shows the last wait it got past; 4 means it has finished.
engine::Routine blink(Probe& p, int& stage) {
    stage = 1;
    co_await engine::wait_seconds(1.0);
    stage = 2;
    co_await engine::next_frame();
    stage = 3;
    co_await engine::end_of_frame();
    stage = 4;
    (void)p;
}

TEST_F(Lifecycle, RoutineWaitsOnScaledTimeAndStopsWhenDeactivated) {
    auto& o = engine.create_object("R");
    auto& p = probe(o, "r");
    int stage = 0;
    p.start_routine(blink(p, stage));
    EXPECT_EQ(stage, 1);  // runs to its first wait at once
    engine.set_time_scale(0);
    for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(stage, 1);
    engine.set_time_scale(1);
    // 59 frames make about 0.983 s, just short of the wait, and the sixtieth completes it.
    for (int i = 0; i < 59; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(stage, 1);
    engine.frame(1.0 / 60);
    EXPECT_EQ(stage, 2);
    engine.frame(1.0 / 60);
    EXPECT_EQ(stage, 4);  // next frame, then the end of that same frame

    int stage2 = 0;
    p.start_routine(blink(p, stage2));
    // Deactivating stops the routine for good. The 120 frames after reactivation last 2 s, twice
    // its first wait, yet the stage stays at 1.
    o.set_active(false);
    o.set_active(true);
    for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(stage2, 1);
}

// ---- the clock ---------------------------------------------------------------------

TEST_F(Lifecycle, HostileFrameDeltasAreTamed) {
    auto& o = engine.create_object("F");
    probe(o, "f");
    struct Case {
        double dt;
        int max_steps;
    };
    // The order matters: the negative and NaN deltas follow an hour-long frame and must run no
    // ticks, so time beyond the cap of 8 is dropped and not owed to later frames. At 0.02 s a
    // tick, 0.25 s alone would ask for 12.
    for (Case c : {Case{0, 0}, Case{1e-9, 0}, Case{0.25, 8}, Case{5, 8}, Case{3600, 8}, Case{-1, 0},
                   Case{std::nan(""), 0}, Case{INFINITY, 8}}) {
        const auto before = engine.time().physics_steps;
        engine.frame(c.dt);
        EXPECT_LE(int(engine.time().physics_steps - before), c.max_steps) << c.dt;
        // A NaN or infinity added to the running time once would stay there for good.
        EXPECT_TRUE(std::isfinite(engine.time().time));
        EXPECT_GE(engine.time().unscaled_delta, 0.0f);
    }
}

TEST_F(Lifecycle, FindSeesActiveObjectsByNameAndPath) {
    auto& canvas = engine.create_object("Canvas");
    auto& panel = engine.create_object("Panel", &canvas);
    engine.create_object("Button", &panel);
    EXPECT_EQ(engine.find("Canvas/Panel/Button")->name(), "Button");
    EXPECT_EQ(engine.find("Panel"), &panel);
    // Hides the button as well, though it was never deactivated itself; find_any still sees it.
    panel.set_active(false);
    EXPECT_EQ(engine.find("Canvas/Panel/Button"), nullptr);
    EXPECT_NE(engine.find_any("Canvas/Panel/Button"), nullptr);
    EXPECT_EQ(engine.find("Nope/Panel"), nullptr);
}

TEST_F(Lifecycle, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    auto& tpl = engine.create_object("Wreck");
    auto& part = engine.create_object("Part", &tpl);
    auto& outside = engine.create_object("Outside");
    auto& p = tpl.add_component<Probe>();
    p.label = "tpl";
    // One reference points inside the copied tree and the other, on the part, outside it. The copy
    // must lead to its own part in the first case and to the same outside object in the second.
    p.other.reset(&part);
    auto& q = part.add_component<Probe>();
    q.other.reset(&outside);
    tpl.set_active(false);
    engine.frame(1.0 / 60);
    auto* copy = engine.instantiate(tpl, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    auto* cp = copy->get_component<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->label, "tpl");
    EXPECT_EQ(cp->other.get(), copy->transform().find_child("Part") ? &copy->transform().find_child("Part")->object() : nullptr);
    EXPECT_EQ(copy->transform().find_child("Part")->object().get_component<Probe>()->other.get(), &outside);
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
}

}  // namespace

namespace {

TEST(EventTest, SubscribersMayChangeWhileRaised) {
    engine::Event<int> ev;
    std::vector<std::string> seen;
    // The first subscriber captures this variable before the second one exists; the real token is
    // stored before the first raise.
    engine::Event<int>::Token second = 0;
    ev.subscribe([&](int v) {
        seen.push_back("a" + std::to_string(v));
        // The second raise runs this again with the same token, so removing a subscriber that is
        // already gone must do no harm.
        ev.unsubscribe(second);  // removed before its turn: it must not run
        // Each raise adds one more of these. It must not run in the raise that added it, which is
        // why the first raise records only "a1".
        ev.subscribe([&](int w) { seen.push_back("late" + std::to_string(w)); });
    });
    second = ev.subscribe([&](int v) { seen.push_back("b" + std::to_string(v)); });
    ev.raise(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1"}));
    seen.clear();
    ev.raise(2);  // the one added during the first raise runs now
    EXPECT_EQ(seen[0], "a2");
    EXPECT_EQ(seen[1], "late2");
}

}  // namespace
