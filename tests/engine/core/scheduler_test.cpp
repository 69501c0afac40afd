// The scheduler on a clock of the test's own, with no frame loop around it:
// the test moves time and calls the flushes where the frame would.
#include "engine/core/scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace {

std::vector<std::string> g_calls;

struct Caller : engine::Component {
    static void describe(engine::Describer& d) {
        d.method("A", &Caller::A);
        d.method("B", &Caller::B);
        d.method("Again", &Caller::Again);
        d.method("Fail", &Caller::Fail);
    }
    engine::Scheduler* scheduler = nullptr;
    void A() { g_calls.push_back(name() + ".A"); }
    void B() { g_calls.push_back(name() + ".B"); }
    // Scheduled from inside a flush: must wait for the next one even though it is due at once.
    void Again() {
        g_calls.push_back(name() + ".Again");
        scheduler->schedule_invoke(*this, "A", 0, -1);
    }
    void Fail() { throw std::runtime_error("boom"); }
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        engine::clear_log();
    }
    Caller& caller(const std::string& name) {
        auto& c = objects.create_object(name).add_component<Caller>();
        c.scheduler = &scheduler;
        return c;
    }
    // One frame's worth of the scheduler: time moves, calls run, routines resume.
    void tick(double seconds) {
        clock.time += seconds;
        ++clock.frame_count;
        scheduler.flush_invokes();
        scheduler.resume_routines(engine::Routine::Wait::Seconds);
    }
    engine::Engine objects;  // owns the objects only; its own scheduler is not used
    engine::Time clock;
    engine::Scheduler scheduler{clock};
};

TEST_F(SchedulerTest, DueCallsRunInDueOrderThenInTheOrderTheyWereMade) {
    auto& x = caller("X");
    auto& y = caller("Y");
    scheduler.schedule_invoke(y, "B", 0.30, -1);
    scheduler.schedule_invoke(x, "A", 0.20, -1);
    scheduler.schedule_invoke(y, "A", 0.20, -1);
    scheduler.schedule_invoke(x, "B", 0.10, -1);
    tick(0.05);
    EXPECT_TRUE(g_calls.empty());
    tick(0.5);  // all four due in the same flush
    EXPECT_EQ(g_calls, (std::vector<std::string>{"X.B", "X.A", "Y.A", "Y.B"}));
    tick(1.0);
    EXPECT_EQ(g_calls.size(), 4u);  // each ran once
}

TEST_F(SchedulerTest, ACallMadeDuringAFlushRunsAtTheNextOne) {
    auto& x = caller("X");
    scheduler.schedule_invoke(x, "Again", 0, -1);
    tick(0.01);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"X.Again"}));
    tick(0.01);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"X.Again", "X.A"}));
}

TEST_F(SchedulerTest, RepeatingCallsKeepTheirRateAndCancelByName) {
    auto& x = caller("X");
    scheduler.schedule_invoke(x, "A", 0.1, 0.25);
    scheduler.schedule_invoke(x, "B", 0.1, 0.25);
    for (int i = 0; i < 10; ++i) tick(0.1);  // t = 1.0: due at 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "X.A"), 4);
    scheduler.cancel_invokes(x, "B");
    EXPECT_TRUE(scheduler.is_invoking(x, "A"));
    EXPECT_FALSE(scheduler.is_invoking(x, "B"));
    g_calls.clear();
    for (int i = 0; i < 10; ++i) tick(0.1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "X.B"), 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "X.A"), 4);
    scheduler.cancel_invokes(x, "");
    EXPECT_FALSE(scheduler.is_invoking(x, ""));
}

TEST_F(SchedulerTest, BadCallsAreLoggedAndHurtNoOtherCall) {
    auto& x = caller("X");
    scheduler.schedule_invoke(x, "Nope", 0, -1);
    EXPECT_TRUE(engine::log_contains("X (Caller): no method \"Nope\" to invoke"));
    EXPECT_FALSE(scheduler.is_invoking(x, ""));
    scheduler.schedule_invoke(x, "Fail", 0, -1);
    scheduler.schedule_invoke(x, "A", 0, -1);
    // Hostile delays count as "now".
    scheduler.schedule_invoke(x, "B", std::nan(""), -1);
    tick(0.01);
    EXPECT_TRUE(engine::log_contains("X (Caller) Fail: boom"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"X.A", "X.B"}));
}

TEST_F(SchedulerTest, CallsDieWithTheirComponent) {
    auto& x = caller("X");
    scheduler.schedule_invoke(x, "A", 0.1, 0.1);
    objects.destroy(x.object());
    objects.flush_destroyed();  // frees it: the scheduler must not touch it again
    tick(1.0);
    EXPECT_TRUE(g_calls.empty());
}

// ---- routines ------------------------------------------------------------------

engine::Routine steps(std::vector<std::string>& seen, bool fail = false) {
    seen.push_back("begin");
    co_await engine::wait_seconds(0.5);
    seen.push_back("after seconds");
    co_await engine::next_frame();
    seen.push_back("next frame");
    co_await engine::end_of_frame();
    seen.push_back("end of frame");
    if (fail) throw std::runtime_error("routine broke");
    co_await engine::wait_seconds(0);
    seen.push_back("done");
}

TEST_F(SchedulerTest, RoutinesResumeWhenTheirWaitIsOver) {
    auto& x = caller("X");
    std::vector<std::string> seen;
    EXPECT_NE(scheduler.start_routine(x, steps(seen)), 0u);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin"}));
    tick(0.3);
    EXPECT_EQ(seen.size(), 1u);
    tick(0.3);
    EXPECT_EQ(seen.back(), "after seconds");
    scheduler.resume_routines(engine::Routine::Wait::EndOfFrame);
    EXPECT_EQ(seen.back(), "after seconds");  // waits for the next frame, not this frame's end
    scheduler.resume_routines(engine::Routine::Wait::Seconds);
    EXPECT_EQ(seen.back(), "after seconds");  // still the same frame
    tick(0.01);
    EXPECT_EQ(seen.back(), "next frame");
    scheduler.resume_routines(engine::Routine::Wait::EndOfFrame);
    EXPECT_EQ(seen.back(), "end of frame");
    tick(0.0);  // a zero wait still waits for a later frame
    EXPECT_EQ(seen.back(), "done");
}

TEST_F(SchedulerTest, RoutinesStopWithTheirObjectAndReportTheirErrors) {
    auto& x = caller("X");
    auto& y = caller("Y");
    std::vector<std::string> xs, ys;
    scheduler.start_routine(x, steps(xs));
    scheduler.start_routine(y, steps(ys, true));
    x.object().set_active(false);
    scheduler.stop_routines_of(x.object());
    x.object().set_active(true);
    for (int i = 0; i < 4; ++i) {
        tick(0.5);
        scheduler.resume_routines(engine::Routine::Wait::EndOfFrame);
    }
    EXPECT_EQ(xs, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(ys.back(), "end of frame");
    EXPECT_TRUE(engine::log_contains("Y (Caller) routine: routine broke"));

    x.object().set_active(false);
    std::vector<std::string> late;
    EXPECT_EQ(scheduler.start_routine(x, steps(late)), 0u);  // an inactive object starts nothing
    EXPECT_TRUE(late.empty());
}

}  // namespace

VELMORA_COMPONENT_NAMED(Caller, "Caller")
