// "Watch replay" in a real window: a second engine plays the attempt in the
// game's own GL context and leaves the player's saved state alone.
#include "app/attempt_playback.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/app_options.h"
#include "app/attempt_recorder.h"
#include "app/desktop_window.h"
#include "app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs_store.h"

// Present only in the sanitizer build.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace {

namespace fs = std::filesystem;

// The GL driver, loaded at run time, and its threads keep allocations for the
// life of the process whose frames the leak check cannot name (so the
// suppressions miss them): what touches the window is left out of the check.
// The playback's own memory is checked headless (AttemptReplay in test_app).
template <class F>
auto unchecked(F&& f) {
    if (__lsan_disable) __lsan_disable();
    auto r = f();
    if (__lsan_enable) __lsan_enable();
    return r;
}

TEST(AttemptPlayback, PlaysTheAttemptInTheWindowAndTouchesNoSavedState) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    const fs::path data = fs::temp_directory_path() / ("velmora_watch_" + std::to_string(::getpid()));
    fs::remove_all(data);
    app::AppOptions o;
    o.content_dir = VELMORA_SOURCE_DIR "/content";
    o.data_dir = data;

    app::DesktopWindow window;
    std::string error;
    if (!unchecked([&] { return window.open(640, 360, false, error); })) GTEST_SKIP() << error;

    app::AttemptRecorder recorder;
    auto live = app::make_engine(o, true, error);
    ASSERT_TRUE(live) << error;
    std::string started;
    ASSERT_EQ(app::start_scene(*live, "Menu", "", started), 0);
    live->scenes().load_scene("Newlevel1");
    for (int i = 0; i < 45; ++i) {
        recorder.before_frame(*live);
        live->frame(1.0 / 60);
        recorder.after_frame(*live, {}, 1.0 / 60);
    }
    ASSERT_TRUE(recorder.has_attempt());
    live->module<engine::PrefsStore>()->set_int("mine", 7);

    EXPECT_TRUE(unchecked([&] { return app::play_attempt(window, o, recorder); }));
    EXPECT_FALSE(fs::exists(data / "replays" / ".watching")) << "the private folder goes afterwards";
    // The game goes on where it was.
    live->frame(1.0 / 60);
    EXPECT_EQ(live->scenes().active_name(), "Newlevel1");
    EXPECT_EQ(live->module<engine::PrefsStore>()->get_int("mine"), 7);
    live.reset();
    fs::remove_all(data);
}

}  // namespace
