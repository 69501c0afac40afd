// Pause, resume, the ways out of a level, and the in-level scheme buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/scene_manager.h"
#include "engine/ui/ui_script.h"
#include "game/rewind/OnTenter1.h"
#include "platform/vehicle/drive_input.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

using Events = std::vector<std::string>;
using platform::vehicle::SteeringSource;

class Leaving : public LevelFixture {
protected:
    // Looked up on each call, so it finds the ambulance of the scene loaded last. Call it only
    // after load(), as the result is not checked for null.
    platform::vehicle::VehicleController& ambulance() {
        return *eng().find_any("AMBULANCE 06")->get_component<platform::vehicle::VehicleController>();
    }
};

TEST_F(Leaving, PauseThenResume) {
    auto& gp = load(12);
    frames(5);
    gp.Pause();
    frames(3);
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_EQ(eng().time_scale(), 0);
    EXPECT_EQ(listener_volume(), 0);
    EXPECT_FALSE(ambulance_controls_on());
    EXPECT_EQ(pref("LvlCompleteAdCallDB"), 0) << "pausing asks for no interstitial";
    // The next 30 frames would cost half a second if the countdown ran, so an exactly equal value
    // shows that it stood still.
    const float frozen_at = gp.timer;
    frames(30);
    EXPECT_EQ(gp.timer, frozen_at);

    gp.Resume();
    frames(3);
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_EQ(eng().time_scale(), 1);
    EXPECT_EQ(listener_volume(), 1);
    EXPECT_TRUE(ambulance_controls_on());
    // The request for an interstitial is made on the way back into play, not when the pause screen
    // opens.
    EXPECT_EQ(pref("LvlCompleteAdCallDB"), 1);
    EXPECT_LT(gp.timer, frozen_at);
}

TEST_F(Leaving, WaysOutLoadTheirSceneReportAndResetTheRewind) {
    struct Case {
        const char* name;
        int index;
        // A pointer to the button's handler, so that one loop body can press any of them on the
        // controller just loaded.
        void (game::GamePlayUI::*button)();
        int scene_index;
        // Scene names do not follow the build index: index 5 is "Level9C" while index 12 is
        // "Level5".
        const char* scene_name;
        // Career events use the index less one, so 5 reports career4. From 12 on it is the index
        // less 12, and Rescue carries on the Challenge numbers: 20 reports Challenge8.
        Events events;
        // Restart and the main menu show the device's spinner, while Next leaves it off.
        bool spinner_routine;
    } cases[] = {
        {"restart", 5, &game::GamePlayUI::Restart, 5, "Level9C", {"restart_career4"}, true},
        {"next into Challenge", 11, &game::GamePlayUI::Next, 12, "Level5", {"next_career10"}, false},
        {"next after Challenge", 19, &game::GamePlayUI::Next, 1, "Menu", {"next_Challenge7"}, false},
        {"next after the last level", 29, &game::GamePlayUI::Next, 1, "Menu", {"next_Challenge17"}, false},
        {"next inside Rescue", 20, &game::GamePlayUI::Next, 21, "Newlevel2", {"next_Challenge8"}, false},
        {"main menu", 12, &game::GamePlayUI::MainMenu, 1, "Menu", {}, true},
    };
    // The whole table runs once for each store setting, because only with playServicesCheck at 0
    // may leaving a level ask for an interstitial.
    for (int play_services : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", playServicesCheck " + std::to_string(play_services));
            TearDown();
            SetUp();
            set_pref("playServicesCheck", play_services);
            auto& gp = load(c.index);
            frames(5);
            // The failure screen freezes time first, so the time scale of 1 checked below has to
            // come from the button.
            gp.GameOver();
            // This flag is static and belongs to no scene, so unless the button clears it the next
            // level would start with a crash pending.
            game::OnTenter1::rewindBool = true;  // a crash pending when the player leaves
            take_events();

            (gp.*c.button)();
            // These checks come before the next frame, while the old scene is still there. The
            // scene changes in the frame run further down, and gp must not be used after that.
            EXPECT_FALSE(game::OnTenter1::rewindBool);
            EXPECT_FALSE(gp.IsAlreadyPaused);
            EXPECT_FALSE(gp.reverisssng);
            EXPECT_EQ(eng().time_scale(), 1);
            EXPECT_EQ(listener_volume(), 1);
            EXPECT_TRUE(shown("Canvas/Loading_panel"));
            EXPECT_EQ(take_events(), c.events);
            EXPECT_EQ(pref("LvlCompleteAdCallDB"), play_services == 0 ? 1 : 0);

            EXPECT_EQ(device().spinner_shown(), c.spinner_routine);
            if (c.spinner_routine) {
                EXPECT_EQ(device().spinner_style(), engine::SpinnerStyle::InversedSmall);
            }

            frames(1);
            EXPECT_EQ(eng().scenes().active_index(), c.scene_index);
            EXPECT_EQ(eng().scenes().active_name(), c.scene_name);
            EXPECT_FALSE(device().spinner_shown()) << "the spinner outlived the scene change it waited for";
        }
    }
}

TEST_F(Leaving, SchemeButtonsResumePlayUnderTheNewScheme) {
    struct Case {
        const char* name;
        void (game::GamePlayUI::*button)();
        int s, t, b;
        SteeringSource steering;
    } cases[] = {
        {"steering", &game::GamePlayUI::Steering, 1, 0, 0, SteeringSource::Wheel},
        {"tilt", &game::GamePlayUI::Tilt, 0, 1, 0, SteeringSource::Tilt},
        {"buttons", &game::GamePlayUI::Touchbuttons, 0, 0, 1, SteeringSource::Buttons},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& gp = load(3);
        // None of the buttons writes a 9, so the checks show that all three preferences were
        // written, including the two that must become 0.
        set_pref("S", 9);
        set_pref("T", 9);
        set_pref("B", 9);
        frames(5);
        gp.Pause();
        frames(2);
        // No scheme uses this value, so finding the right one later proves that the ambulance's
        // controls were refreshed and not just left as they were.
        ambulance().steering_source = -1;  // only a refresh sets it again
        (gp.*c.button)();
        frames(2);
        EXPECT_EQ(pref("S"), c.s);
        EXPECT_EQ(pref("T"), c.t);
        EXPECT_EQ(pref("B"), c.b);
        EXPECT_EQ(ambulance().steering_source, int(c.steering));
        EXPECT_TRUE(ambulance_controls_on());
        EXPECT_FALSE(shown("Canvas/PausePanel"));
        EXPECT_EQ(eng().time_scale(), 1);
        EXPECT_FALSE(gp.IsAlreadyPaused);
        // Pause silenced the listener, and the scheme buttons close the pause screen without
        // undoing that, unlike Resume.
        EXPECT_EQ(listener_volume(), 0) << "only Resume brings the sound back";
        EXPECT_EQ(pref("LvlCompleteAdCallDB"), 0) << "a scheme button asks for no interstitial";
    }
}

TEST_F(Leaving, SchemeButtonsLeaveAHandedOverAmbulanceAlone) {
    auto& gp = load(5);
    frames(2);
    // Set before the pause, because both Pause and the scheme button have to see it. Without it
    // Pause would switch the ambulance's controls off.
    set_pref("OH", 1);  // the patient went on by helicopter
    gp.Pause();
    gp.Tilt();
    frames(1);
    EXPECT_TRUE(ambulance_controls_on()) << "neither the pause nor the scheme button switched it";
    // The choice of scheme is still stored and play still resumes; only the ambulance itself is
    // left out.
    EXPECT_EQ(pref("T"), 1);
    EXPECT_EQ(eng().time_scale(), 1);
}

TEST_F(Leaving, TimerStartRunsTheCountdownFlagAndLiftsTheAudioPause) {
    auto& gp = load(12);
    gp.Pause();
    // Called with the pause still in force, so the audio check shows that this call alone lifts
    // it.
    gp.timer_Start();
    EXPECT_TRUE(gp.timerBool);
    EXPECT_FALSE(audio_paused());
}

TEST_F(Leaving, TheScreenNeverSleepsDuringALevel) {
    load(2);
    EXPECT_EQ(device().sleep_timeout(), engine::DeviceServices::kNeverSleep);
}

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

// The fixture's crash volume and rewind button are wired like a real level's.
TEST_F(Leaving, ACrashInTheFixtureOffersTheRewindAndPlayBackResumes) {
    auto& gp = load(12);
    frames(120);  // past the keepers' own start-up resets
    // Puts the ambulance inside the fixture's crash volume, and the few frames after it let the
    // trigger report the entry.
    eng().find("AMBULANCE 06")->transform().set_position({0, 1, 25});
    frames(3);
    ASSERT_TRUE(game::OnTenter1::rewindBool);
    EXPECT_TRUE(shown("Canvas/RewindPlayBtn"));
    EXPECT_EQ(eng().time_scale(), 0);

    // Pressed through the interface by its path, so the button's wiring in the scene is tested
    // along with the handler.
    ASSERT_TRUE(engine::ui::click(eng(), "Canvas/RewindPlayBtn"));
    EXPECT_TRUE(gp.reverisssng);
    // A little over a second, enough for the playback to end, clear the crash flag and let time
    // run again.
    frames(70);
    EXPECT_FALSE(game::OnTenter1::rewindBool);
    EXPECT_FALSE(shown("Canvas/RewindPlayBtn"));
    EXPECT_EQ(eng().time_scale(), 1);
}

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

// Every state that stops play stays stopped when the app comes back from the
// background and when the pause screen, opened over it, is closed again.
TEST_F(Leaving, ScreensThatStopPlayStayStoppedOnReturnAndOnResume) {
    struct Case {
        const char* name;
        // Stored before the load to choose what a completion brings up: 2 gives the rate prompt, 0
        // neither prompt nor banner.
        int rate_counter;
        // Brings a freshly loaded level into the state under test. The functions may hold on to
        // the fixture, because the rebuild between rows keeps the same test object.
        std::function<void(game::GamePlayUI&)> reach;
    } cases[] = {
        {"time-bonus offer", 0,
         [this](game::GamePlayUI&) {
             frames(60 * 3);
             EXPECT_TRUE(shown("Canvas/RewardPanel"));
         }},
        {"completion with the rate prompt", 2,
         [this](game::GamePlayUI& gp) {
             gp.levComp();
             EXPECT_TRUE(shown("Canvas/RateUs_Panel"));
         }},
        {"first completion, no prompt and no banner", 0, [](game::GamePlayUI& gp) { gp.levComp(); }},
        {"failure with the video-unavailable notice", 0,
         [this](game::GamePlayUI& gp) {
             frames(60 * 3);
             gp.YES_Click();
             set_pref("RewardWacthed", 2);
             frames(1);
             EXPECT_TRUE(shown("Canvas/RewardAdUnavailable"));
         }},
        {"crash waiting for the rewind button", 0,
         [this](game::GamePlayUI&) {
             eng().find("AMBULANCE 06")->transform().set_position({0, 1, 25});
             frames(3);
             EXPECT_TRUE(shown("Canvas/RewindPlayBtn"));
         }},
    };
    for (const auto& c : cases) {
        // Each state is reached anew for each way back, so the second way does not start from what
        // the first one left.
        for (const char* way : {"background", "pause and resume"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + way);
            TearDown();
            SetUp();
            set_pref("RateUs_Counter", c.rate_counter);
            // The timer has to outlast the 120 start-up frames. Of 2.5 s about half a second is
            // left when reach() runs, so the rows that wait three seconds see it run out and the
            // crash row still gets there first.
            auto& gp = load(12, [](nlohmann::json& s) { s["objects"][0]["components"][0]["fields"]["timer"] = 2.5; });
            frames(120);  // past the keepers' own start-up resets
            c.reach(gp);
            // Made a string first, since == on two plain character pointers would compare
            // addresses and not the text.
            if (std::string(way) == "background") {
                eng().send_app_pause(true);
                frames(2);
                eng().send_app_pause(false);
            } else {
                // Pausing over a screen that already holds the game is the hard case: Resume must
                // close the pause screen without starting time again.
                gp.Pause();
                frames(2);
                gp.Resume();
            }
            EXPECT_EQ(eng().time_scale(), 0);
            const float timer = gp.timer;
            // Half a second more catches a freeze that holds at first and is lifted by a later
            // update, and the timer shows whether the countdown ran meanwhile.
            frames(30);
            EXPECT_EQ(eng().time_scale(), 0);
            EXPECT_FLOAT_EQ(gp.timer, timer) << "the countdown ran behind the screen";
        }
    }
}

// After the crash, the rewind button still starts the playback that a
// Resume over the crash must not have run for it.
TEST_F(Leaving, ResumingOverACrashLeavesTheRewindToTheButton) {
    auto& gp = load(12);
    frames(120);
    eng().find("AMBULANCE 06")->transform().set_position({0, 1, 25});
    frames(3);
    gp.Pause();
    gp.Resume();
    // Leaves time for a playback that Resume had wrongly started to show itself. The button must
    // still be waiting after these frames.
    frames(10);
    EXPECT_TRUE(shown("Canvas/RewindPlayBtn"));
    ASSERT_TRUE(engine::ui::click(eng(), "Canvas/RewindPlayBtn"));
    frames(70);
    // The flag and the time scale together show that the playback ran to its end, even though a
    // pause came between the crash and the button.
    EXPECT_FALSE(game::OnTenter1::rewindBool);
    EXPECT_EQ(eng().time_scale(), 1);
}

}  // namespace
}  // namespace level_test
