// Completion, failure, the rate prompt and the analytics of a level run.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/ads/CustomAnalytics.h"
#include "tests/game/level/LevelFixture.h"
#include "tests/game/level/event_numbering.h"

namespace level_test {
namespace {

using Events = std::vector<std::string>;

class LevelResult : public LevelFixture {};

// Walks one level per table row through fail, second fail, clear, restart and next, checking the
// events after each step. take_events() empties the log, so each expectation sees only what the
// step before it produced.
TEST_F(LevelResult, RunsReportUnderTheNumberOfTheirBuildIndex) {
    for (const auto& c : kNumbering) {
        SCOPED_TRACE(c.index);
        // gtest has already called SetUp once, so the pair is run by hand to give each row a new
        // engine and folder. Without it, prefs such as the first-attempt flag would carry over
        // from the row before.
        TearDown();
        SetUp();
        auto& gp = load(c.index);
        EXPECT_EQ(take_events(), (Events{c.start}));

        // The first end of a level ever is reported once, before the overall
        // event; a fail and a later clear share it.
        gp.GameOver();
        EXPECT_EQ(take_events(), (Events{std::string(c.fail) + "_1stAttempt", std::string(c.fail) + "_overall"}));
        EXPECT_EQ(pref("FirstAttempt" + std::to_string(c.index)), 1);
        gp.GameOver();
        EXPECT_EQ(take_events(), (Events{std::string(c.fail) + "_overall"}));
        gp.levComp();
        EXPECT_EQ(take_events(), (Events{std::string(c.clear) + "_overall"}));
        // The progress key is one below the build index: clearing index 2 sets pref "1".
        EXPECT_EQ(pref(std::to_string(c.index - 1)), 1);

        gp.Restart();
        EXPECT_EQ(take_events(), (Events{c.restart}));
        frames(1);  // the restart's scene switch
        // The restart's switch has already happened in the frame above, so this load is not
        // overtaken by it. The level reports its start again, and Next() adds its own event.
        load(c.index).Next();
        EXPECT_EQ(take_events(), (Events{c.start, c.next}));
    }
}

TEST_F(LevelResult, AFreshInstallClearingFirstReportsTheClearAsItsFirstAttempt) {
    load(2).levComp();
    EXPECT_EQ(take_events(), (Events{"start_career1", "clear_career1_1stAttempt", "clear_career1_overall"}));
    EXPECT_EQ(pref("1"), 1);
    EXPECT_EQ(pref("FirstAttempt2"), 1);

    // Same engine, so the prefs survive the reload: FirstAttempt2 is already 1 and this failure
    // reports only its overall event.
    load(2).GameOver();
    EXPECT_EQ(take_events(), (Events{"start_career1", "fail_career1_overall"}));
    EXPECT_EQ(pref("1"), 1) << "failing never takes progress away";
}

TEST_F(LevelResult, AnEventNameWithBlanksIsSentWithUnderscores) {
    engine::clear_log();
    game::CustomAnalytics::eventMessage("clear career 1 overall");
    EXPECT_TRUE(engine::log_contains("Analytics: clear_career_1_overall"));
}

TEST_F(LevelResult, CompletionActsOnceAndFreezesBehindItsScreen) {
    auto& gp = load(12);
    // Throws away the start event, so later checks see only what completion logs.
    take_events();
    gp.levComp();
    frames(1);
    EXPECT_TRUE(shown("Canvas/CompletePanel"));
    EXPECT_EQ(eng().time_scale(), 0);
    EXPECT_EQ(listener_volume(), 0);
    EXPECT_FALSE(ambulance_controls_on());
    // Taken after the first completion, to show that the second one does not advance the counter
    // again.
    const int counter = pref("RateUs_Counter");
    take_events();

    gp.levComp();
    frames(1);
    EXPECT_TRUE(take_events().empty());
    EXPECT_EQ(pref("RateUs_Counter"), counter);
    EXPECT_FALSE(ambulance_controls_on()) << "a second completion must not hand the controls back";
}

TEST_F(LevelResult, EachFailureFlipsTheAmbulanceControls) {
    auto& gp = load(3);
    ASSERT_TRUE(ambulance_controls_on());
    gp.GameOver();
    EXPECT_FALSE(ambulance_controls_on());
    EXPECT_TRUE(shown("Canvas/GameOverPanel"));
    EXPECT_TRUE(gp.IsAlreadyPaused);
    // A failure toggles the controls rather than switching them off, so the second one turns them
    // back on.
    gp.GameOver();
    EXPECT_TRUE(ambulance_controls_on());
}

TEST_F(LevelResult, TheSecondAmbulanceIsSwitchedOnlyWhileInPlayAndTheFirstOnlyBeforeItsHandOver) {
    // Each flag decides for one vehicle. With OH 0 the first ambulance is flipped to off, with OH
    // 1 it is left on; with AMB2 1 the second is flipped to off, with AMB2 0 it is left on.
    struct Case {
        int oh, amb2;
        bool first_on, second_on;
    } cases[] = {{0, 0, false, true}, {0, 1, false, false}, {1, 0, true, true}, {1, 1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("OH " + std::to_string(c.oh) + " AMB2 " + std::to_string(c.amb2));
        auto& gp = load(3, [](nlohmann::json& scene) {
            // This is a copy of the ambulance entry, so renaming it leaves the original in place
            // and the scene ends up with both.
            auto second = scene["objects"][2];
            second["name"] = "AMBULANCE 06 (1)";
            second["position"] = {10, 1, 0};
            second["components"].erase(3);  // one keeper is enough
            scene["objects"].push_back(second);
        });
        // Both prefs must be set after load(), because the level's start resets them to 0 and
        // would wipe the values of the case.
        set_pref("OH", c.oh);
        set_pref("AMB2", c.amb2);
        gp.GameOver();
        EXPECT_EQ(ambulance_controls_on("AMBULANCE 06"), c.first_on);
        EXPECT_EQ(ambulance_controls_on("AMBULANCE 06 (1)"), c.second_on);
    }
}

TEST_F(LevelResult, LevelsWithoutTheAmbulanceCompleteAndFailToTheEnd) {
    // Scene entries refer to each other by name, so every reference to the ambulance is renamed
    // along with the object; a leftover would point at nothing.
    auto edit = [](nlohmann::json& scene) {
        scene["objects"][2]["name"] = "Fire truck";
        scene["objects"][0]["components"][0]["fields"]["RewindObj"] = {"Fire truck"};
        scene["objects"][0]["components"][0]["fields"]["RewindRigidBody"] = {"Fire truck", "Crate"};
        scene["objects"][0]["children"][0]["components"][0]["fields"]["onClick"][0]["target"] = "Fire truck";
    };
    auto& gp = load(6, edit);
    take_events();
    gp.GameOver();
    EXPECT_TRUE(shown("Canvas/GameOverPanel"));
    EXPECT_EQ(take_events(), (Events{"fail_career5_1stAttempt", "fail_career5_overall"}));

    // The failure above already used up the first attempt of build index 6, so this clear reports
    // only its overall event, while pref "5" (6 - 1) still records the progress.
    auto& again = load(6, edit);
    take_events();
    again.levComp();
    EXPECT_TRUE(shown("Canvas/CompletePanel"));
    EXPECT_EQ(pref("5"), 1);
    EXPECT_EQ(take_events(), (Events{"clear_career5_overall"}));
}

// Each completion is a new visit of the level; what the player sees depends on
// the counter it leaves.
TEST_F(LevelResult, RatePromptAndBannersFollowTheCounter) {
    struct Run {
        int counter;
        bool prompt;
    };
    // Expected counter and prompt after each completion. From 0 the first two clears count to 1
    // and 2 without a prompt; the third finds 2, shows the prompt and leaves 1, so from then on
    // every second clear prompts. A counter of 11 stays at 11 and never prompts.
    struct Case {
        const char* name;
        int start;
        std::vector<Run> runs;
    } cases[] = {
        {"fresh install", 0, {{1, false}, {2, false}, {1, true}, {2, false}, {1, true}, {2, false}}},
        {"rated for good", 11, {{11, false}, {11, false}, {11, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        set_pref("RateUs_Counter", c.start);
        // All completions of a case share one engine, since each starts from the counter the last
        // one left.
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            SCOPED_TRACE("completion " + std::to_string(i + 1));
            auto& gp = load(4);
            gp.levComp();
            frames(1);
            EXPECT_EQ(pref("RateUs_Counter"), c.runs[i].counter);
            EXPECT_EQ(shown("Canvas/RateUs_Panel"), c.runs[i].prompt);
            // With or without the prompt or banners, the screen holds the game,
            // a return from the background included.
            EXPECT_TRUE(gp.IsAlreadyPaused);
            // Going to the background and back must not restart time behind the result screen.
            eng().send_app_pause(true);
            eng().send_app_pause(false);
            frames(1);
            EXPECT_EQ(eng().time_scale(), 0);
        }
    }
}

TEST_F(LevelResult, RatingNeedsANetworkAndThenEndsThePromptForGood) {
    struct Case {
        bool network;
        int counter_after;
        std::size_t links;
    } cases[] = {{true, 11, 1}, {false, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.network ? "online" : "offline");
        TearDown();
        SetUp();
        // With 2 stored, the next completion shows the prompt and sets the counter to 1. Rating
        // online then raises it to 11, which ends the prompts; offline it stays at 1 and no link
        // opens, though the panel closes either way.
        set_pref("RateUs_Counter", 2);
        set_network(c.network);
        auto& gp = load(4);
        gp.levComp();
        ASSERT_TRUE(shown("Canvas/RateUs_Panel"));
        gp.Rate_Us();
        EXPECT_FALSE(shown("Canvas/RateUs_Panel"));
        EXPECT_EQ(pref("RateUs_Counter"), c.counter_after);
        // Fatal on purpose: the first link is read below only once the size is known to match.
        ASSERT_EQ(opened_links().size(), c.links);
        if (c.links) {
            EXPECT_EQ(opened_links()[0], "https://games.example.com/brightfold/velmora");
        }
    }
}

TEST_F(LevelResult, RatingLaterKeepsTheCompletionScreenFrozenWhenAStoreIsPresent) {
    struct Case {
        int play_services;
        bool frozen;
    } cases[] = {{0, true}, {1, true}};
    // Both values of playServicesCheck expect the same result: the panel closes, the game stays
    // paused and the counter stays at 1, so the prompt returns on the second completion after this
    // one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.play_services);
        TearDown();
        SetUp();
        set_pref("RateUs_Counter", 2);
        set_pref("playServicesCheck", c.play_services);
        auto& gp = load(4);
        gp.levComp();
        gp.LaterRate();
        frames(1);
        EXPECT_FALSE(shown("Canvas/RateUs_Panel"));
        EXPECT_EQ(pref("RateUs_Counter"), 1);
        EXPECT_EQ(gp.IsAlreadyPaused, c.frozen);
    }
}

TEST_F(LevelResult, StartPreparesTheRun) {
    // Set to 1 beforehand so that the zeros checked below prove the start reset them, rather than
    // that they were never set.
    set_pref("OH", 1);
    set_pref("AMB2", 1);
    auto& gp = load(14);
    EXPECT_EQ(pref("Hilighter"), 1);
    EXPECT_EQ(pref("OH"), 0);
    EXPECT_EQ(pref("AMB2"), 0);
    EXPECT_TRUE(shown("Canvas/Loading_panel"));
    EXPECT_FALSE(shown("Canvas/RewardPanel"));
    EXPECT_FALSE(shown("Canvas/RateUs_Panel"));
    EXPECT_FALSE(gp.compOnce);
    EXPECT_TRUE(gp.SaveLastPos);
    EXPECT_FALSE(gp.reverisssng);
    EXPECT_EQ(listener_volume(), 1);
    EXPECT_EQ(eng().time_scale(), 1);
}

TEST_F(LevelResult, TheContentCheckerRejectsLevelsMissingWhatEveryLevelNeeds) {
    struct Case {
        const char* field;
        nlohmann::json value;
    } cases[] = {{"RateUs_Panel", nullptr}, {"CompletePanel", nullptr}, {"timer", 0}, {"timer", -5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Each case breaks a single field of an otherwise unchanged fixture, so the first error
        // must name that field. The timer has to be above zero: both 0 and -5 are refused.
        auto errors = load_errors(
            [&](nlohmann::json& scene) { scene["objects"][0]["components"][0]["fields"][c.field] = c.value; });
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(std::string("GamePlayUI.") + c.field), std::string::npos) << errors[0];
    }
    // The countdown display is the one optional reference.
    EXPECT_TRUE(load_errors([](nlohmann::json& scene) {
                    scene["objects"][0]["components"][0]["fields"]["TimeShow"] = nullptr;
                }).empty());
}

}  // namespace
}  // namespace level_test
