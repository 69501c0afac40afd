/*
 * Drives the splash scene, the loading veil and the screenshot key through whole frames of a
 * headless engine, then reads the outcome from preferences, the test device, the log or the scene.
 * Every test builds its own ShellWorld with memory-only preferences, so nothing stored by one
 * reaches the next. Order matters inside a test: device overrides go in at construction, and
 * seeded preferences or query failures must be in place before load, which already runs a frame of
 * the scene.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <thread>

#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "engine/input/key_codes.h"
#include "engine/ui/slider.h"
#include "game/shell/PlayservicesChecker.h"
#include "game/shell/loadingScript.h"
#include "game/shell/takeScreenShot.h"
#include "tests/game/shell/ShellFixture.h"

using shell_test::ShellWorld;

namespace {

TEST(Splash, MenuIsRequestedNoEarlierThanFiveSeconds) {
    ShellWorld w;
    w.load("Splash");
    EXPECT_TRUE(w.device->spinner_shown());
    EXPECT_EQ(w.device->spinner_style(), engine::SpinnerStyle::InversedSmall);
    w.run(4.9);
    EXPECT_EQ(w.engine->scenes().active_name(), "Splash");
    // Bounded at 600 frames, so a menu that never comes fails the check below instead of hanging
    // the test. The sleep lets real time pass along with game time.
    for (int i = 0; i < 600 && w.engine->scenes().active_name() != "Menu"; ++i) {
        w.engine->frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(w.engine->scenes().active_name(), "Menu");
}

// Only Android without the store app stores 1. Android with it stores 0 and "True", and the other
// two platforms store 0 whether the store flag is set (Ios) or not (Desktop).
TEST(Splash, StoreCheckByPlatformAndStorePresence) {
    struct Case {
        engine::Platform platform;
        bool store;
        int check;
        const char* has;
    };
    for (const Case& c :
         {Case{engine::Platform::Android, true, 0, "True"}, Case{engine::Platform::Android, false, 1, ""},
          Case{engine::Platform::Desktop, false, 0, ""}, Case{engine::Platform::Ios, true, 0, ""}}) {
        engine::DeviceOverrides o;
        o.platform = c.platform;
        o.store_app_present = c.store;
        ShellWorld w(o);
        // 7 is a value no case expects, so reading 0 afterwards proves that the scene wrote the
        // key rather than left it alone.
        w.prefs->set_int("playServicesCheck", 7);
        w.load("Splash");
        EXPECT_EQ(w.prefs->get_int("playServicesCheck"), c.check) << int(c.platform) << c.store;
        EXPECT_EQ(w.prefs->get_string("HasPlaystore"), c.has);
    }
}

TEST(Splash, FailedPackageQueryLogsExceptionAndCountsAsMissing) {
    engine::DeviceOverrides o;
    o.platform = engine::Platform::Android;
    ShellWorld w(o);
    w.device->fail_package_queries("package manager gone");
    // The log is shared by the whole process; clearing it here ties the match below to this load.
    engine::clear_log();
    w.load("Splash");
    EXPECT_TRUE(engine::log_contains("exceptionpackage manager gone"));
    EXPECT_EQ(w.prefs->get_int("playServicesCheck"), 1);
}

TEST(LoadingVeil, FillsAtItsPaceHidesOnceAndRestoresTimeScale) {
    ShellWorld w;
    w.load("Menu");
    // Taken while the veil is visible, because find returns null once it hides. The same pointer
    // is needed later to show it again.
    auto* veil = w.engine->find("Canvas/LoadingScrn");
    ASSERT_NE(veil, nullptr);
    auto* ls = veil->get_component<game::loadingScript>();
    w.engine->set_time_scale(0);  // the veil sets it back to 1 at its first start
    w.run(1.0);
    EXPECT_EQ(w.engine->time_scale(), 1.0f);
    EXPECT_NEAR(ls->Value, 0.2f, 0.02f);
    w.run(1.1);
    EXPECT_FALSE(w.shown("Canvas/LoadingScrn"));
    // Shown again: animates, never hides itself, empties after ~4.65 s.
    veil->set_active(true);
    w.run(4.0);
    EXPECT_TRUE(w.shown("Canvas/LoadingScrn"));
    EXPECT_GT(ls->handler->get_value(), 0.7f);
    w.run(1.0);
    EXPECT_EQ(ls->handler->get_value(), 0.0f);
    EXPECT_FALSE(ls->SlidervalueStart);
}

// The counter in "number" names each file and then advances, so two shots give 0 and 1 and leave 2
// stored.
TEST(Screenshots, NamedFromTheCounterAtTheReportedSize) {
    ShellWorld w;
    w.load("Menu");
    auto& o = w.engine->create_object("Shooter");
    o.add_component<game::takeScreenShot>();
    auto* in = w.engine->module<engine::input::InputModule>();
    for (int shot = 0; shot < 2; ++shot) {
        // Each press takes two frames, one with the key down and one with it up, so that the
        // second turn of the loop counts as a new press.
        in->key_event(engine::input::key::G, true);
        w.engine->frame(1.0 / 60);
        in->key_event(engine::input::key::G, false);
        w.engine->frame(1.0 / 60);
    }
    auto reqs = w.device->screenshot_requests();
    ASSERT_EQ(reqs.size(), 2u);
    // The first press still reports the old size; the request shows from the next frame.
    EXPECT_EQ(reqs[0].path.filename(), "ScreenShot-1280X720-0.png");
    EXPECT_EQ(reqs[1].path.filename(), "ScreenShot-640X1136-1.png");
    EXPECT_EQ(reqs[0].scale, 2);
    EXPECT_EQ(w.prefs->get_int("number"), 2);
}

// The largest int still names its file, but the next value wraps to 0 because adding one would
// overflow. Negative values are taken as 0, so both -1 and the smallest int name file 0 and store
// 1.
TEST(Screenshots, CounterFromAnyStoredValueNamesAFileAndAdvancesWithoutOverflow) {
    struct Case {
        int stored;
        const char* file;
        int next;
    };
    for (const Case& c : {Case{std::numeric_limits<int>::max(), "ScreenShot-1280X720-2147483647.png", 0},
                          Case{-1, "ScreenShot-1280X720-0.png", 1},
                          Case{std::numeric_limits<int>::min(), "ScreenShot-1280X720-0.png", 1}}) {
        SCOPED_TRACE(c.stored);
        ShellWorld w;
        w.prefs->set_int("number", c.stored);
        w.load("Menu");
        w.engine->create_object("Shooter").add_component<game::takeScreenShot>();
        auto* in = w.engine->module<engine::input::InputModule>();
        in->key_event(engine::input::key::G, true);
        w.engine->frame(1.0 / 60);
        auto reqs = w.device->screenshot_requests();
        ASSERT_EQ(reqs.size(), 1u);
        EXPECT_EQ(reqs[0].path.filename(), c.file);
        EXPECT_EQ(w.prefs->get_int("number"), c.next);
    }
}

}  // namespace
