// A level played twice with the same input in fresh engines must go through
// exactly the same states, tick for tick: replays, playthroughs and the
// rewind all rest on it. Every body's position, rotation and velocities are
// hashed bit for bit after each physics tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/module.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody.h"
#include "tests/reliability/game_run.h"

namespace {

// Kept per body so that a mismatch can be traced to an object instead of only to a tick.
struct BodyState {
    std::string path;
    std::uint64_t hash;
};

// The hash covers the scene name, then each body's path and own hash in the order the engine lists
// them, so a changed order counts as a difference too.
struct Tick {
    std::string scene;
    std::uint64_t hash = 0;
    std::vector<BodyState> bodies;
};

// 64-bit FNV-1a: each byte is xored in before the multiplication, which makes the result depend on
// byte order. Unsigned overflow wraps by definition.
class Fnv {
public:
    void bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
    }
    void floats(std::initializer_list<float> fs) {
        for (float f : fs) bytes(&f, sizeof f);  // bit for bit: -0 and 0 differ, as they may downstream
    }
    // Includes the terminating null, so "ab" then "c" hashes differently from "a" then "bc".
    void text(const std::string& s) { bytes(s.data(), s.size() + 1); }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

// Added after the physics module, so it sees each tick's finished world.
class StateHasher : public engine::EngineModule {
public:
    void attach(engine::Engine& e) override { engine_ = &e; }
    void physics_tick(float) override {
        Tick t;
        t.scene = engine_->scenes().active_name();
        Fnv all;
        all.text(t.scene);
        for (auto* rb : engine_->all<engine::physics::Rigidbody>()) {
            const auto& tr = rb->transform();
            const glm::vec3 p = tr.position(), v = rb->velocity(), w = rb->angular_velocity();
            const glm::quat q = tr.rotation();
            Fnv one;
            // Passed float by float, so no struct padding can enter the hash.
            one.floats({p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z});
            const std::string path = rb->object().path();
            all.text(path);
            const auto h = one.value();
            all.bytes(&h, sizeof h);
            t.bodies.push_back({path, h});
        }
        t.hash = all.value();
        ticks.push_back(std::move(t));
    }
    std::vector<Tick> ticks;

private:
    engine::Engine* engine_ = nullptr;
};

// Long enough for the shipped rewind playthroughs to crash and rewind; the
// monkey's scenes get a third of it.
constexpr double kPlanSeconds = 60.0;
constexpr double kMonkeySeconds = 20.0;
// Frame length, not tick length: the splash test below counts ticks of 0.02 s, so 60 frames make
// about 50 ticks.
constexpr double kDt = 1.0 / 60;

// Runs one playthrough in its own engine and data directory and returns its recorded ticks. On
// failure the result is empty and error says why, so callers check error first.
std::vector<Tick> play(const std::string& playthrough, std::string& error) {
    const std::string scene = reliability::scene_of(playthrough);
    const double seconds = reliability::plan_file(playthrough).empty() ? kMonkeySeconds : kPlanSeconds;
    // Declared before the engine so that the directory outlives it on the early returns as well.
    reliability::TempDataDir data;
    auto e = reliability::make_game(data.path(), error);
    if (!e) return {};
    // Added before the scene is entered, so ticks run while entering it are recorded too.
    auto& hasher = e->add_module<StateHasher>();
    if (!reliability::enter_scene(*e, scene, error)) return {};
    auto bot = reliability::playthrough_bot(playthrough);
    if (!bot) {
        error = "no bot for " + playthrough;
        return {};
    }
    double now = 0;
    // The small margin absorbs rounding in the repeated sum; a total landing just under the limit
    // would otherwise add a frame.
    for (; now < seconds - 1e-9; now += kDt) {
        // The bot can end the run before the time is up.
        if (!bot->step(*e, now)) break;
        e->frame(kDt);
    }
    // The hasher is reached through a reference into the engine, so its ticks are moved out before
    // the engine is destroyed.
    auto ticks = std::move(hasher.ticks);
    e.reset();
    return ticks;
}

// Returns an empty string when both runs match. The shared ticks are compared first, so a run that
// merely stopped early is reported by length only if everything before that agreed.
std::string first_difference(const std::vector<Tick>& a, const std::vector<Tick>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i].hash == b[i].hash) continue;
        std::ostringstream s;
        s << "tick " << i << " (" << a[i].scene << " / " << b[i].scene << "): ";
        // Equal counts are settled here, which lets the loop below index both lists with k.
        if (a[i].bodies.size() != b[i].bodies.size()) {
            s << a[i].bodies.size() << " bodies against " << b[i].bodies.size();
            return s.str();
        }
        for (std::size_t k = 0; k < a[i].bodies.size(); ++k)
            if (a[i].bodies[k].path != b[i].bodies[k].path || a[i].bodies[k].hash != b[i].bodies[k].hash) {
                s << "first differing body " << a[i].bodies[k].path << " / " << b[i].bodies[k].path;
                return s.str();
            }
        // Paths and body hashes all matched, which leaves the scene name as the differing input.
        s << "scene differs";
        return s.str();
    }
    if (a.size() != b.size()) return std::to_string(a.size()) + " ticks against " + std::to_string(b.size());
    return {};
}

class QuietLog : public ::testing::Test {
protected:
    void SetUp() override { engine::set_log_echo(false); }
    void TearDown() override {
        // The log outlives a single test, so it is emptied before the next one.
        engine::clear_log();
        engine::set_log_echo(true);
    }
};

class Determinism : public QuietLog, public ::testing::WithParamInterface<std::string> {};
using SplashHandover = QuietLog;

TEST_P(Determinism, SameInputTwiceGivesTheSameStateEveryTick) {
    std::string error;
    const auto first = play(GetParam(), error);
    ASSERT_TRUE(error.empty()) << error;
    const auto second = play(GetParam(), error);
    ASSERT_TRUE(error.empty()) << error;
    // At 0.02 s a tick, this asks for more than two seconds of play.
    ASSERT_GT(first.size(), 100u) << "the run was too short to say anything";
    // Build indices below 2 are not levels, so they may have no bodies.
    if (reliability::build_index(reliability::scene_of(GetParam())) >= 2) {
        bool any_body = false;
        for (auto& t : first) any_body = any_body || !t.bodies.empty();
        EXPECT_TRUE(any_body) << GetParam() << " has no rigid body to compare";
    }
    EXPECT_EQ(first_difference(first, second), "");
}

// The splash parses the menu on a worker thread. However long that takes on
// the wall clock, a headless run switches at the same tick: just after the
// splash's five seconds.
TEST_F(SplashHandover, TheMenuArrivesAtTheSameTickEveryRun) {
    std::vector<std::size_t> switch_ticks;
    for (int run = 0; run < 3; ++run) {
        reliability::TempDataDir data;
        std::string error;
        auto e = reliability::make_game(data.path(), error);
        ASSERT_TRUE(e) << error;
        auto& hasher = e->add_module<StateHasher>();
        ASSERT_TRUE(reliability::enter_scene(*e, "Splash", error)) << error;
        for (double now = 0; now < 6.0; now += kDt) e->frame(kDt);
        // Becomes the index of the first tick recorded outside the splash, which equals the number
        // of splash ticks before it.
        std::size_t tick = 0;
        while (tick < hasher.ticks.size() && hasher.ticks[tick].scene == "Splash") ++tick;
        // Leaves the test on failure, so switch_ticks holds three entries when it is indexed
        // below.
        ASSERT_LT(tick, hasher.ticks.size()) << "run " << run << ": still on the splash after 6 s";
        switch_ticks.push_back(tick);
    }
    // 5 / 0.02 is 250, so 248 to 252 passes for the first run; the other two must equal it
    // exactly.
    EXPECT_NEAR(double(switch_ticks[0]), 5.0 / 0.02, 2.0);
    EXPECT_EQ(switch_ticks[1], switch_ticks[0]);
    EXPECT_EQ(switch_ticks[2], switch_ticks[0]);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Determinism, ::testing::ValuesIn(reliability::scenes_and_playthroughs()),
                         reliability::param_name);
// Without this, GoogleTest reports a failure when the list of playthroughs is empty.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Determinism);

}  // namespace
