// The delayed-failure timer and the secondary level manager.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/level/GameManagerzz.h"
#include "game/level/TimerScript.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

class DelayedFailure : public LevelFixture {
protected:
    // find_any also has to reach an object whose timer is still disabled, because the tests fetch
    // it first and enable it afterwards.
    game::TimerScript& timer() { return *eng().find_any("FailTimer")->get_component<game::TimerScript>(); }
    // Counts events that begin with "fail_" and contain "_overall", so other failure events do not
    // add to it. Searching backwards from position 0 can only match at the start, which makes
    // rfind a prefix test. Taking the events also uses them up, so a second call counts only what
    // came since the first.
    int fails() {
        int n = 0;
        for (auto& e : take_events()) n += e.rfind("fail_", 0) == 0 && e.find("_overall") != std::string::npos;
        return n;
    }
};

TEST_F(DelayedFailure, FailsOnceTwoSecondsOfPlayAfterItIsEnabled) {
    auto& gp = load(3);
    frames(30);  // time before the timer is enabled does not count
    take_events();
    timer().set_enabled(true);
    // At 60 frames a second this is 1.97 s, just short of the limit; the three frames below bring
    // it to 2.02 s.
    frames(118);
    EXPECT_EQ(fails(), 0);
    EXPECT_FALSE(shown("Canvas/GameOverPanel"));
    frames(3);
    EXPECT_EQ(fails(), 1);
    EXPECT_TRUE(shown("Canvas/GameOverPanel"));
    EXPECT_FALSE(timer().enabled());

    // Resumed play after the failure does not fire it again.
    gp.IsAlreadyPaused = false;
    // Play has to be running again, or the zero count below could simply mean that no time had
    // passed.
    eng().set_time_scale(1);
    frames(300);
    EXPECT_EQ(fails(), 0);
}

TEST_F(DelayedFailure, DoesNotCountWhileTheGameIsFrozen) {
    auto& gp = load(3);
    gp.Pause();
    timer().set_enabled(true);
    // Ten seconds of frames while paused. After Resume, 100 frames (1.67 s) must not be enough and
    // 130 (2.17 s) must be.
    frames(600);
    take_events();
    gp.Resume();
    frames(100);
    EXPECT_EQ(fails(), 0);
    frames(30);
    EXPECT_EQ(fails(), 1);
}

TEST_F(DelayedFailure, ReEnablingAFiredTimerFailsAgainAtOnce) {
    load(3);
    timer().set_enabled(true);
    frames(130);
    ASSERT_EQ(fails(), 1);
    eng().set_time_scale(1);
    timer().set_enabled(true);
    // One frame is enough because the elapsed time survives the re-enable; a count restarted from
    // zero would need about 120.
    frames(1);
    EXPECT_EQ(fails(), 1);
}

class SecondaryManager : public LevelFixture {};

TEST_F(SecondaryManager, PreparesTheLevelAndResetsItsOwnSlider) {
    load(8);
    auto& root = eng().create_object("Manager");
    auto& cam = eng().create_object("CamBtn", &root);
    cam.set_active(false);
    auto& slider_obj = eng().create_object("Slider", &root);
    auto& slider = slider_obj.add_component<engine::ui::Slider>();
    auto& play = eng().create_object("PlayBtn", &root);
    // Not one of the level controller's bodies, which its own re-arming frees.
    auto* crate = &eng().create_object("Box", &root).add_component<engine::physics::Rigidbody>();
    crate->constraints = 126;

    // Starts away from 1 so that the reset checked below is visible.
    eng().set_time_scale(0.5f);
    auto& m = root.add_component<game::GameManagerzz>();
    m.CamBtn.reset(&cam);
    m.slider.reset(&slider);
    m.RewindSliderBtn.reset(&slider_obj);
    m.RewindPlayBtn.reset(&play);
    m.RewindRigidBody = {engine::Ref<engine::physics::Rigidbody>(crate)};
    // A frame of zero length starts the manager without using up any of its delay.
    frames(1, 0);
    EXPECT_EQ(eng().time_scale(), 1);
    EXPECT_TRUE(cam.active_self());
    EXPECT_EQ(slider.min_value, 1);

    m.RewindPlayClick();
    EXPECT_EQ(slider.max_value, 498);
    EXPECT_EQ(slider.value, 498);
    EXPECT_FALSE(slider_obj.active_self());
    EXPECT_FALSE(play.active_self());
    frames(80);  // 1.33 s
    EXPECT_EQ(crate->constraints, 126);
    frames(15);  // past 1.5 s
    EXPECT_EQ(crate->constraints, 0);
}

}  // namespace
}  // namespace level_test
