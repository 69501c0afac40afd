// The loop fed the deltas a real device produces on a bad day (a debugger
// pause, a clock jump, a suspended laptop, a broken timer) while a shipped
// scene runs with input held: the clock must stay sane and no game code may
// turn a zero or huge step into NaN or infinity.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "tests/reliability/game_run.h"

namespace {

using reliability::first_non_finite;

class FrameDeltaTorture : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        engine::set_log_echo(false);
        std::string error;
        game_ = reliability::make_game(data_.path(), error);
        ASSERT_TRUE(game_) << error;
        ASSERT_TRUE(reliability::enter_scene(*game_, GetParam(), error)) << error;
        // Throttle, steering and keys held, so that vehicles and the
        // helicopter are moving when the bad deltas arrive.
        auto* input = game_->module<engine::input::InputModule>();
        ASSERT_NE(input, nullptr);
        input->set_axis_override("Vertical", 1.0f);
        input->set_axis_override("Horizontal", 0.6f);
        input->key_event('w', true);
        input->key_event('e', true);
        for (int f = 0; f < 60; ++f) game_->frame(1.0 / 60);
        ASSERT_EQ(first_non_finite(*game_), "") << "before any hostile delta";
    }
    void TearDown() override {
        game_.reset();
        engine::clear_log();
        engine::set_log_echo(true);
    }

    reliability::TempDataDir data_;
    std::unique_ptr<engine::Engine> game_;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct DeltaCase {
    const char* what;
    double dt;
    bool counts_as_zero;  // the clock must not move at all
};

const DeltaCase kDeltas[] = {
    {"zero", 0.0, true},
    {"a nanosecond", 1e-9, false},
    {"the clamp", 0.25, false},
    {"five seconds", 5.0, false},
    {"an hour", 3600.0, false},
    {"negative", -0.5, true},
    {"minus an hour", -3600.0, true},
    {"NaN", kNaN, true},
    {"infinity", kInf, false},
    {"minus infinity", -kInf, true},
};

TEST_P(FrameDeltaTorture, HostileDeltasAreTamedAndLeaveEveryTransformFinite) {
    auto& e = *game_;
    const auto& t = e.time();
    for (const auto& c : kDeltas) {
        SCOPED_TRACE(c.what);
        // Twice in a row: a second bad frame must not build on what the first left behind.
        for (int rep = 0; rep < 2; ++rep) {
            e.set_time_scale(1);
            const auto steps = t.physics_steps;
            const double scaled = t.time, unscaled = t.unscaled_time;
            e.frame(c.dt);
            EXPECT_LE(t.physics_steps - steps, std::uint64_t(t.max_steps));
            EXPECT_GE(t.unscaled_delta, 0.0f);
            EXPECT_LE(t.unscaled_delta, t.max_delta);
            EXPECT_TRUE(std::isfinite(t.time) && std::isfinite(t.unscaled_time));
            EXPECT_TRUE(std::isfinite(t.delta));
            if (c.counts_as_zero) {
                EXPECT_EQ(t.physics_steps, steps);
                EXPECT_EQ(t.unscaled_delta, 0.0f);
                EXPECT_EQ(t.unscaled_time, unscaled);
                EXPECT_EQ(t.time, scaled);
            }
            ASSERT_EQ(first_non_finite(e), "") << "after a frame of " << c.dt << " s";
        }
        // And the level still runs normally afterwards.
        for (int f = 0; f < 10; ++f) e.frame(1.0 / 60);
        ASSERT_EQ(first_non_finite(e), "") << "in the normal frames after " << c.dt << " s";
    }
}

TEST_P(FrameDeltaTorture, AShuffledStormOfHostileDeltasLeavesEveryTransformFinite) {
    auto& e = *game_;
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kDeltas) - 1);
    std::uint64_t dropped_before = e.time().dropped_steps;
    for (int f = 0; f < 200; ++f) {
        const auto& c = kDeltas[pick(rng)];
        const auto steps = e.time().physics_steps;
        e.frame(c.dt);
        ASSERT_LE(e.time().physics_steps - steps, std::uint64_t(e.time().max_steps)) << "frame " << f;
        ASSERT_EQ(first_non_finite(e), "") << "frame " << f << " (" << c.what << ")";
    }
    // Long frames drop ticks rather than spiralling; the drop is counted.
    EXPECT_GT(e.time().dropped_steps, dropped_before);
}

TEST_P(FrameDeltaTorture, TimeScaleFlippedAThousandTimesStaysFinite) {
    auto& e = *game_;
    const auto& t = e.time();
    for (int i = 0; i < 1000; ++i) {
        const bool frozen = i % 2 == 0;
        e.set_time_scale(frozen ? 0.0f : 1.0f);
        const auto steps = t.physics_steps;
        const double scaled = t.time;
        e.frame(1.0 / 60);
        ASSERT_TRUE(std::isfinite(t.time) && std::isfinite(t.delta)) << "flip " << i;
        if (frozen) {
            // Game code may unfreeze during the frame, but not before the
            // physics steps and the scaled clock of this frame have run.
            ASSERT_EQ(t.physics_steps, steps) << "flip " << i;
            ASSERT_EQ(t.time, scaled) << "flip " << i;
        }
        if (i % 10 == 0 || i == 999) {
            ASSERT_EQ(first_non_finite(e), "") << "flip " << i;
        }
    }
    e.set_time_scale(1);
    for (int f = 0; f < 30; ++f) e.frame(1.0 / 60);
    EXPECT_EQ(first_non_finite(e), "");
}

INSTANTIATE_TEST_SUITE_P(EveryScene, FrameDeltaTorture, ::testing::ValuesIn(reliability::build_list()),
                         reliability::param_name);

}  // namespace
