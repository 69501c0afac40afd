// What the result screens say: the time and best-time records of a clear and
// the cause of a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/level/ResultSummary.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

using namespace game::result;

// Seconds are cut, not rounded, and padded to two digits: 9.99 gives "0:09" and 65.4 gives "1:05".
// Negative, NaN and infinite inputs all fall back to "0:00".
TEST(ResultClock, ShowsMinutesAndSecondsAndNothingBelowZero) {
    const struct {
        float s;
        const char* want;
    } cases[] = {{0, "0:00"},
                 {9.99f, "0:09"},
                 {65.4f, "1:05"},
                 {600, "10:00"},
                 {-3, "0:00"},
                 {std::numeric_limits<float>::quiet_NaN(), "0:00"},
                 {std::numeric_limits<float>::infinity(), "0:00"}};
    for (auto& c : cases) EXPECT_EQ(clock(c.s), c.want) << c.s;
}

// Times are compared as whole seconds, and a stored 0 stands for no record. So 30.9 s left does
// not beat 30, while a 0.4 s clear is kept as 1, because a 0 would read as no run at all.
TEST(ResultBest, MostTimeLeftAndShortestTimeTakenWinAndZeroMeansNoRunYet) {
    const struct {
        const char* what;
        bool countdown;
        int stored;
        float now;
        bool is_new;
        int keep;
    } cases[] = {
        {"first clear with a countdown", true, 0, 42.7f, true, 42},
        {"more time left", true, 30, 31.2f, true, 31},
        {"less time left", true, 30, 12, false, 30},
        {"the same whole second is no new best", true, 30, 30.9f, false, 30},
        {"first clear without a countdown", false, 0, 75.5f, true, 75},
        {"faster", false, 80, 79.1f, true, 79},
        {"slower", false, 80, 95, false, 80},
        {"a clear under a second still counts", false, 0, 0.4f, true, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // More is better for time left and less is better for time taken; when the run is no new
        // best, the stored value comes back unchanged.
        Best b = c.countdown ? best_time_left(c.stored, c.now) : fastest_time(c.stored, c.now);
        EXPECT_EQ(b.is_new, c.is_new);
        EXPECT_EQ(b.stored, c.keep);
    }
}

// The first flag decides alone when set, whatever the second says; with neither set the reason
// falls back to Crash.
TEST(ResultFailReason, TheRunOutCountdownComesBeforeAnEarlierRewoundRotorStrike) {
    EXPECT_EQ(fail_reason(true, false), FailReason::TimeUp);
    EXPECT_EQ(fail_reason(true, true), FailReason::TimeUp);
    EXPECT_EQ(fail_reason(false, true), FailReason::RotorStrike);
    EXPECT_EQ(fail_reason(false, false), FailReason::Crash);
}

class Results : public LevelFixture {
protected:
    game::GamePlayUI& play(int build_index) {
        return load(build_index, [](nlohmann::json& scene) {
            // Adds a ResultSummary component to the canvas entry of the scene. In nlohmann's brace
            // syntax, a list made up of pairs that start with a string becomes an object, so this
            // appends one component with its fields, not nested arrays.
            scene["objects"][0]["components"].push_back({{"type", "ResultSummary"},
                                                         {"fields",
                                                          {{"title", "Harbour run"},
                                                           {"complete_panel", "Canvas/CompletePanel"},
                                                           {"complete_text", "Canvas/CompletePanel/Summary"},
                                                           {"fail_panel", "Canvas/GameOverPanel"},
                                                           {"fail_text", "Canvas/GameOverPanel/Reason"}}}});
        });
    }
    std::string text(const std::string& path) { return eng().find_any(path)->get_component<engine::ui::Text>()->text; }
};

TEST_F(Results, AChallengeClearShowsItsTimesAndKeepsTheBestTimeLeft) {
    auto& gp = play(12);  // Level5, a Challenge level: 95 s on the clock
    // 600 frames of 1/60 s make 10 s, so 95 - 10 leaves about 85; the two frames load() runs pass
    // no time. The tolerance covers rounding in the summed steps.
    frames(600);          // 10 s of play
    const float left = gp.timer;  // about 85 s
    ASSERT_NEAR(left, 85, 0.1f);
    gp.levComp();
    frames(1);
    const std::string shown = text("Canvas/CompletePanel/Summary");
    EXPECT_NE(shown.find("Harbour run"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Time 0:10"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Time left " + clock(left)), std::string::npos) << shown;
    EXPECT_NE(shown.find("New best!"), std::string::npos) << shown;
    // Records are kept per scene name and cut to whole seconds, hence int(left).
    EXPECT_EQ(pref("vm.best_left.Level5"), int(left));
    EXPECT_EQ(pref("vm.fastest.Level5"), 10);

    // A slower second run keeps the record and says nothing of a best.
    auto& again = play(12);
    // 20 s of play leaves about 75 s, worse than the stored 85 or so, and is slower than the
    // stored 10, so neither record may change. The prefs carry over because the engine is the
    // same.
    frames(1200);
    again.levComp();
    frames(1);
    EXPECT_EQ(text("Canvas/CompletePanel/Summary").find("New best!"), std::string::npos);
    EXPECT_EQ(pref("vm.best_left.Level5"), int(left));
    EXPECT_EQ(pref("vm.fastest.Level5"), 10);
}

TEST_F(Results, ACareerClearHasNoTimeLeftAndAPausedGameDoesNotCount) {
    auto& gp = play(2);
    // Two stretches of 300 frames give the 10 s expected below; the 600 paused frames between them
    // would make it 20 if they counted.
    frames(300);
    gp.Pause();
    frames(600);
    gp.Resume();
    frames(300);
    gp.levComp();
    frames(1);
    const std::string shown = text("Canvas/CompletePanel/Summary");
    EXPECT_NE(shown.find("Time 0:10"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Time left"), std::string::npos) << shown;
    EXPECT_EQ(pref("vm.fastest.Level1"), 10);
    // Build index 2 is Level1, which has no countdown, so nothing is stored as time left and the
    // pref reads 0.
    EXPECT_EQ(pref("vm.best_left.Level1"), 0);
}

TEST_F(Results, AFailureSaysWhy) {
    auto& gp = play(12);
    set_pref("DHO", 1);  // the rotor hit a building
    gp.GameOver();
    frames(1);
    EXPECT_EQ(text("Canvas/GameOverPanel/Reason"), "The rotor struck a building");

    auto& late = play(12);
    // 0.05 s is about three frames, so the ten below run well past zero.
    late.timer = 0.05f;  // the countdown runs out; the time-bonus offer comes first
    frames(10);
    // If the time-bonus offer is up, it has to be declined before the failure screen can appear.
    if (shown("Canvas/RewardPanel")) late.NO_Click();
    frames(10);
    ASSERT_TRUE(shown("Canvas/GameOverPanel"));
    EXPECT_EQ(text("Canvas/GameOverPanel/Reason"), "Time is up");
}

}  // namespace
}  // namespace level_test
