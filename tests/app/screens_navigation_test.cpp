// Every screen of the game driven without a pointer: the keyboard (arrows,
// Enter, Escape) and a gamepad (d-pad, A, B), over the shipped content.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app_options.h"
#include "app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_module.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "game/level/GamePlayUI.h"

namespace {

namespace fs = std::filesystem;
namespace key = engine::input::key;
namespace pad = engine::input::pad;

// Each test gets its own engine and its own data folder, named after the process and the test, so
// progress saved by one test cannot unlock levels in another and parallel runs do not share files.
class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = fs::temp_directory_path() / ("velmora-nav-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data_);
        app::AppOptions o;
        o.headless = true;
        o.content_dir = VELMORA_SOURCE_DIR "/content";
        o.data_dir = data_;
        std::string error;
        engine_ = app::make_engine(o, true, error);
        ASSERT_TRUE(engine_) << error;
    }
    void TearDown() override {
        // The engine goes first, so that it is finished with its files when the folder is deleted.
        engine_.reset();
        fs::remove_all(data_);
    }
    engine::Engine& e() { return *engine_; }
    engine::input::InputModule& in() { return *e().module<engine::input::InputModule>(); }
    // A failed ASSERT in here returns from this helper only; the calling test carries on.
    void enter(const std::string& scene) {
        std::string started;
        ASSERT_EQ(app::start_scene(e(), scene, "", started), 0);
        run(3.0);  // past the menu's loading veil
    }
    // Turns seconds into whole frames of 1/60 s. Adding 0.5 rounds to the nearest frame, so 0.5 s
    // is 30 frames even if the product came out a hair below 30.
    void run(double seconds) {
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) e().frame(1.0 / 60);
    }
    // Press and release each get a frame of their own, so the game sees the key down in one frame
    // and up in the next. A tap therefore moves the game on by two frames.
    void tap(int code) {
        in().key_event(code, true);
        e().frame(1.0 / 60);
        in().key_event(code, false);
        e().frame(1.0 / 60);
    }
    void press_pad(int button) {
        in().gamepad_button(0, button, true);
        e().frame(1.0 / 60);
        in().gamepad_button(0, button, false);
        e().frame(1.0 / 60);
    }
    bool shown(const char* path) { return e().find(path) != nullptr; }
    // Gives the last part of the focused object's name, not its path, so rows that use the same
    // child names look alike here. The empty string stands both for a canvas without a navigator
    // and for a navigator with nothing focused. The canvas itself must exist.
    std::string focused(const char* canvas = "Canvas") {
        auto* nav = e().find(canvas)->get_component<engine::ui::FocusNavigator>();
        auto* f = nav ? nav->focused() : nullptr;
        return f ? f->name() : "";
    }
    bool ring_shown() { return shown("Canvas/FocusRing"); }

    fs::path data_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(Screens, MainMenuModesAndBackWithTheKeyboard) {
    enter("Menu");
    EXPECT_FALSE(ring_shown()) << "no ring until a key is used";
    tap(key::Down);  // the first press only shows where the focus is
    EXPECT_EQ(focused(), "PlayButton");
    EXPECT_TRUE(ring_shown());
    EXPECT_TRUE(shown("Canvas/Mmenu"));
    tap(key::Return);
    EXPECT_TRUE(shown("Canvas/ModeScreen"));
    EXPECT_FALSE(shown("Canvas/Mmenu"));
    // The focus follows to the new screen, on its first mode rather than its back button.
    EXPECT_EQ(focused(), "CareerButton");
    tap(key::Right);
    EXPECT_EQ(focused(), "ChallengeButton");
    tap(key::Escape);
    EXPECT_TRUE(shown("Canvas/Mmenu"));
    EXPECT_FALSE(shown("Canvas/ModeScreen"));
    EXPECT_EQ(focused(), "PlayButton");
    // Only leaving Play is checked, so the links can be rearranged without touching this test.
    tap(key::Down);
    EXPECT_NE(focused(), "PlayButton") << "down leaves Play for the link row";
}

TEST_F(Screens, LevelSelectSkipsLockedLevelsAndStartsALevelWithTheGamepad) {
    // Stored before the menu is entered, so the level screen finds it whenever it reads the
    // progress.
    e().module<engine::PrefsStore>()->set_int("1", 1);  // Career level 1 cleared: level 2 opens
    // Presses from a pad that was never connected are ignored, so this has to come before the
    // first one.
    in().gamepad_connected(0, true);
    enter("Menu");
    press_pad(pad::DpadDown);
    EXPECT_EQ(focused(), "PlayButton");
    press_pad(pad::ButtonA);
    EXPECT_EQ(focused(), "CareerButton");
    press_pad(pad::ButtonA);
    ASSERT_TRUE(shown("Canvas/normal"));
    EXPECT_EQ(focused(), "Level1Button");
    press_pad(pad::DpadRight);
    EXPECT_EQ(focused(), "Level2Button");
    press_pad(pad::DpadRight);
    EXPECT_EQ(focused(), "Level2Button") << "level 3 is under its lock";
    // B steps back one screen, as Escape does on the keyboard.
    press_pad(pad::ButtonB);
    EXPECT_TRUE(shown("Canvas/ModeScreen"));
    press_pad(pad::ButtonA);  // the focus came back to the first mode
    ASSERT_TRUE(shown("Canvas/normal"));
    EXPECT_EQ(focused(), "Level1Button");
    press_pad(pad::ButtonA);
    // Gives the scene change begun by the button time to finish before the active scene is read.
    run(1);
    EXPECT_EQ(e().scenes().active_name(), "Level1");
}

TEST_F(Screens, OptionsAndItsPagesAnswerEscapeOneLevelAtATime) {
    enter("Menu");
    // Clicked directly rather than reached by keys, so no key has been used yet when the keys page
    // opens.
    e().find("Canvas/Mmenu/OptionsButton")->get_component<engine::ui::Button>()->click();
    e().frame(1.0 / 60);
    ASSERT_TRUE(shown("Canvas/Options"));
    e().find("Canvas/Options/KeysButton")->get_component<engine::ui::Button>()->click();
    e().frame(1.0 / 60);
    ASSERT_TRUE(shown("Canvas/KeysPage"));
    // As in the main menu, the first press only reveals the focus, which is why it is still on the
    // first row.
    tap(key::Down);
    EXPECT_EQ(focused(), "Key") << "the first row's key";
    tap(key::Right);
    EXPECT_EQ(focused(), "Pad");
    tap(key::Escape);
    EXPECT_TRUE(shown("Canvas/Options"));
    EXPECT_FALSE(shown("Canvas/KeysPage"));
    e().find("Canvas/Options/AccessButton")->get_component<engine::ui::Button>()->click();
    e().frame(1.0 / 60);
    // Escape needs no focus to be shown first: the page was opened by a click and closes on the
    // first press.
    tap(key::Escape);
    EXPECT_TRUE(shown("Canvas/Options"));
    tap(key::Escape);
    EXPECT_TRUE(shown("Canvas/Mmenu"));
}

TEST_F(Screens, APadPluggedInLaterDrivesTheMenuAndUnpluggingLeavesTheKeyboard) {
    enter("Menu");
    // Sent without a connected pad, this must not even reveal the focus.
    press_pad(pad::DpadDown);
    EXPECT_FALSE(ring_shown()) << "no pad yet";
    in().gamepad_connected(0, true);
    e().frame(1.0 / 60);
    press_pad(pad::DpadDown);
    EXPECT_EQ(focused(), "PlayButton");
    // The release is never sent. If the held direction outlived the pad, it could move the focus
    // off Play, and Return would then press another button and the mode screen would not open.
    in().gamepad_button(0, pad::DpadDown, true);
    in().gamepad_connected(0, false);  // pulled out mid-press
    e().frame(1.0 / 60);
    e().frame(1.0 / 60);
    tap(key::Return);
    EXPECT_TRUE(shown("Canvas/ModeScreen"));
}

// Adds access to a running level. It starts in Level1, whose Canvas carries the GamePlayUI
// component.
class LevelScreens : public Screens {
protected:
    void enter_level() {
        enter("Level1");
        ASSERT_EQ(e().scenes().active_name(), "Level1");
    }
    // Looked up on each call, because loading a scene, a restart included, replaces the component
    // and a kept reference would dangle.
    game::GamePlayUI& level() { return *e().find("Canvas")->get_component<game::GamePlayUI>(); }
    float time_scale() { return e().time().time_scale; }
};

TEST_F(LevelScreens, EscapePausesInsteadOfLeavingAndEscapeResumes) {
    enter_level();
    ASSERT_GT(time_scale(), 0.0f);
    tap(key::Escape);
    EXPECT_EQ(e().scenes().active_name(), "Level1");
    EXPECT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_EQ(time_scale(), 0.0f);
    // The scale is 0 at this point, so this also shows that input is still handled while game time
    // stands still.
    tap(key::Escape);
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_GT(time_scale(), 0.0f);
    tap(key::Escape);
    EXPECT_TRUE(shown("Canvas/PausePanel")) << "and again";
}

// Opened with the pad's Start button, the pause screen has its focus on Resume at once, with no
// extra press to reveal it.
TEST_F(LevelScreens, PauseScreenButtonsAreReachedInOrderAndPressed) {
    enter_level();
    in().gamepad_connected(0, true);
    press_pad(pad::ButtonStart);
    ASSERT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_EQ(focused(), "ResumeButton");
    press_pad(pad::DpadDown);
    EXPECT_EQ(focused(), "RestartButton");
    press_pad(pad::DpadDown);
    EXPECT_EQ(focused(), "MenuButton");
    // Two steps up lead from Menu over Restart back to Resume, so A closes the panel instead of
    // leaving the level.
    press_pad(pad::DpadUp);
    press_pad(pad::DpadUp);
    press_pad(pad::ButtonA);
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_GT(time_scale(), 0.0f);
}

TEST_F(LevelScreens, InPlayTheArrowsFlyAndDriveInsteadOfMovingAFocus) {
    enter_level();
    // The same two keys that reveal and press a button in the menu must do neither during play.
    tap(key::Down);
    tap(key::Return);
    EXPECT_EQ(focused(), "");
    EXPECT_FALSE(ring_shown());
    EXPECT_FALSE(shown("Canvas/PausePanel"));
}

TEST_F(LevelScreens, CompletionScreenIsDrivenFromTheKeyboard) {
    enter_level();
    // Ends the level by a direct call, without playing it through.
    level().levComp();
    run(0.5);
    ASSERT_TRUE(shown("Canvas/CompletePanel"));
    EXPECT_FALSE(ring_shown()) << "a player who never used the keys sees no ring";
    // The first Down reveals the focus on Next, the second moves it to Restart.
    tap(key::Down);
    EXPECT_EQ(focused(), "NextButton");
    tap(key::Down);
    EXPECT_EQ(focused(), "RestartButton");
    tap(key::Return);
    run(0.5);
    EXPECT_EQ(e().scenes().active_name(), "Level1");
    // The scene is called Level1 before and after, so the missing panel is what shows that it was
    // loaded anew.
    EXPECT_FALSE(shown("Canvas/CompletePanel")) << "restarted";
}

}  // namespace
