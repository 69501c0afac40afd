// The Challenge-range countdown, its time-bonus offer, and the freeze that
// keeps the game still behind the level's screens.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

using Events = std::vector<std::string>;

std::string countdown_text(engine::Engine& e) {
    return e.find_any("Canvas/TimeShow")->get_component<engine::ui::Text>()->text;
}

// Writes into the level controller every frame, after it has updated.
struct TimerBoolWriter : engine::Component {
    // Must be set before the next frame, because update() uses it unchecked.
    game::GamePlayUI* level = nullptr;
    void update() override { level->timerBool = true; }
};

// Unfreezes the game every frame, as cut-scenes and rewinds do.
struct Unfreezer : engine::Component {
    // Written in both phases, so a freeze applied only before late_update() would be undone by the
    // end of the frame.
    void update() override { engine().set_time_scale(1); }
    void late_update() override { engine().set_time_scale(1); }
};

void set_timer(nlohmann::json& scene, float seconds) {
    // Relies on the level controller being the first component of the first object in the
    // fixture's scene.
    scene["objects"][0]["components"][0]["fields"]["timer"] = seconds;
}

class Countdown : public LevelFixture {};

TEST_F(Countdown, DisplayShowsMinutesAndSeconds) {
    struct Case {
        float timer;
        // Fractions are cut off, not rounded: 59.99 shows 00:59 and not 01:00, and 95 splits into
        // 1 minute and 35 seconds.
        const char* text;
    } cases[] = {{95, "01:35"}, {5.9f, "00:05"}, {600, "10:00"}, {59.99f, "00:59"}, {3599, "59:59"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer);
        auto& gp = load(12, [&](nlohmann::json& s) { set_timer(s, c.timer); });
        // Read straight after the load, since a single frame of countdown would take 95 to about
        // 94.98, which reads 01:34.
        EXPECT_EQ(countdown_text(eng()), c.text);
        EXPECT_EQ(gp.minutes * 60 + gp.seconds, static_cast<int>(c.timer));
    }
}

TEST_F(Countdown, OnlyTheChallengeRangeCountsDown) {
    struct Case {
        int index;
        bool counts;
    } cases[] = {{2, false}, {11, false}, {12, true}, {19, true}, {25, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto& gp = load(c.index);
        // Whatever other components write, a Career level never counts.
        eng().create_object("writer").add_component<TimerBoolWriter>().level = &gp;
        // Half a second is enough to tell: a running countdown falls from 95 to about 94.5 and
        // shows 01:34, a stopped one still shows 01:35.
        frames(30);
        EXPECT_EQ(gp.timer < 95, c.counts) << gp.timer;
        EXPECT_EQ(countdown_text(eng()), c.counts ? "01:34" : "01:35");
    }
}

TEST_F(Countdown, TimeOutOffersABonusOnlyWhenAStoreIsPresent) {
    struct Case {
        int play_services;
        bool offer;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.play_services);
        // The fixture is rebuilt by hand for each row, so preferences and events of the row before
        // cannot leak in. The preference is then set before the load, so that the level starts
        // with it.
        TearDown();
        SetUp();
        set_pref("playServicesCheck", c.play_services);
        auto& gp = load(15, [](nlohmann::json& s) { set_timer(s, 0.5f); });
        take_events();
        // The half second on the timer is 30 frames, so 40 carry it past zero.
        frames(40);
        EXPECT_EQ(shown("Canvas/RewardPanel"), c.offer);
        EXPECT_EQ(shown("Canvas/GameOverPanel"), !c.offer);
        EXPECT_EQ(eng().time_scale(), 0);
        EXPECT_FALSE(gp.Bool);
        const Events fail = {"fail_Challenge3_1stAttempt", "fail_Challenge3_overall"};
        // While the offer is open no failure is reported, since the player may still earn more
        // time. The event number is the build index less 12, so 15 gives Challenge3.
        EXPECT_EQ(take_events(), c.offer ? Events{} : fail);
    }
}

TEST_F(Countdown, AnEarnedBonusAddsThirtySecondsOnceAndTheNextTimeOutFails) {
    auto& gp = load(13, [](nlohmann::json& s) { set_timer(s, 0.5f); });
    frames(40);
    ASSERT_TRUE(shown("Canvas/RewardPanel"));
    gp.YES_Click();
    // The click only leaves a request in this preference. The answer comes back through
    // "RewardWacthed", where 1 means earned and 2 means the video was not shown, and the level
    // sets it to 0 once it has acted on it.
    EXPECT_EQ(pref("RewardAdCallDB"), 1);
    frames(3);
    EXPECT_TRUE(shown("Canvas/RewardPanel")) << "the offer waits for the video's outcome";

    set_pref("RewardWacthed", 1);  // as the ad manager reports an earned reward
    frames(1);
    EXPECT_EQ(pref("RewardWacthed"), 0);
    EXPECT_FALSE(shown("Canvas/RewardPanel"));
    EXPECT_EQ(eng().time_scale(), 1);
    // The timer had run out, so the bonus leaves it at 30 less at most about one frame, roughly
    // 29.98.
    EXPECT_GT(gp.timer, 29.9f);
    EXPECT_LE(gp.timer, 30.0f);
    EXPECT_TRUE(gp.OnceReward);
    take_events();

    // One second longer than the bonus, so the clock runs out again; with OnceReward set, that
    // leads straight to failure.
    frames(31 * 60);
    EXPECT_FALSE(shown("Canvas/RewardPanel")) << "no second offer";
    EXPECT_TRUE(shown("Canvas/GameOverPanel"));
    EXPECT_EQ(take_events(), (Events{"fail_Challenge1_1stAttempt", "fail_Challenge1_overall"}));
}

TEST_F(Countdown, AnUnshownVideoFailsTheLevelWithItsNotice) {
    auto& gp = load(13, [](nlohmann::json& s) { set_timer(s, 0.5f); });
    frames(40);
    gp.YES_Click();
    set_pref("RewardWacthed", 2);
    frames(1);
    EXPECT_TRUE(shown("Canvas/GameOverPanel"));
    EXPECT_TRUE(shown("Canvas/RewardAdUnavailable"));
    EXPECT_EQ(pref("RewardWacthed"), 0);
    EXPECT_TRUE(gp.IsAlreadyPaused) << "the failure screen holds the game like any other";
    EXPECT_EQ(eng().time_scale(), 0);
    EXPECT_EQ(listener_volume(), 0);
    // A trip to the background must not lift the freeze that the failure screen set.
    eng().send_app_pause(true);
    eng().send_app_pause(false);
    frames(3);
    EXPECT_EQ(eng().time_scale(), 0);
}

TEST_F(Countdown, AnEarnedRewardThatWasNotForTheTimerChangesNothing) {
    auto& gp = load(13);
    set_pref("RewardWacthed", 1);
    frames(1);
    EXPECT_EQ(pref("RewardWacthed"), 0);
    // Still counting down from 95: a wrongly granted bonus would have put it well above that.
    EXPECT_LT(gp.timer, 95);
    EXPECT_FALSE(gp.OnceReward);
}

TEST_F(Countdown, DecliningTheOfferFails) {
    auto& gp = load(13, [](nlohmann::json& s) { set_timer(s, 0.5f); });
    frames(40);
    take_events();
    gp.NO_Click();
    frames(1);
    EXPECT_FALSE(shown("Canvas/RewardPanel"));
    EXPECT_TRUE(shown("Canvas/GameOverPanel"));
    EXPECT_TRUE(gp.IsAlreadyPaused);
    EXPECT_EQ(eng().time_scale(), 0);
    EXPECT_EQ(take_events(), (Events{"fail_Challenge1_1stAttempt", "fail_Challenge1_overall"}));
}

TEST_F(Countdown, ScreensStayFrozenWhateverElseRunsInTheFrame) {
    struct Case {
        const char* name;
        std::function<void(game::GamePlayUI&)> screen;
        float scale;
    } cases[] = {
        {"playing", [](game::GamePlayUI&) {}, 1},
        {"pause", [](game::GamePlayUI& gp) { gp.Pause(); }, 0},
        {"failure", [](game::GamePlayUI& gp) { gp.GameOver(); }, 0},
        {"completion with banners",
         [](game::GamePlayUI& gp) {
             gp.levComp();
             gp.levComp();
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        set_pref("RateUs_Counter", 1);  // the next completion shows banners, not the prompt
        auto& gp = load(12);
        eng().create_object("unfreezer").add_component<Unfreezer>();
        c.screen(gp);
        frames(5);
        EXPECT_EQ(eng().time_scale(), c.scale);
    }
}

TEST_F(Countdown, BackgroundAndBackResumesOnlyWithoutAScreen) {
    struct Case {
        const char* name;
        bool paused_screen;
        float after_return;
    } cases[] = {{"during play", false, 1}, {"behind the pause screen", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& gp = load(12);
        frames(10);
        if (c.paused_screen) gp.Pause();
        eng().send_app_pause(true);
        EXPECT_EQ(eng().time_scale(), 0);
        frames(3);
        eng().send_app_pause(false);
        // Checked at once and again three frames later, because a later update could still undo or
        // repeat the freeze.
        EXPECT_EQ(eng().time_scale(), c.after_return);
        frames(3);
        EXPECT_EQ(eng().time_scale(), c.after_return);
    }
}

}  // namespace
}  // namespace level_test
