// A level attempt recorded mid-session (after the menu, with a pad plugged in
// and keys held as the level came up) plays back in a fresh engine through
// exactly the same states, tick for tick.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/app_options.h"
#include "app/attempt_playback.h"
#include "app/attempt_recorder.h"
#include "app/engine_setup.h"
#include "app/replay.h"
#include "engine/core/engine.h"
#include "engine/core/module.h"
#include "engine/core/scene_manager.h"
#include "engine/device/replay_desk.h"
#include "engine/input/key_codes.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/level/GamePlayUI.h"
#include "game/common/player_options.h"

namespace {

namespace fs = std::filesystem;
namespace key = engine::input::key;
namespace pad = engine::input::pad;
using app::ReplayEvent;

// Folds n bytes into the running hash h by the FNV-1a step: XOR a byte in, then multiply, with
// unsigned wrap-around. Passing the last result back in as h chains several buffers into one hash
// that depends on their order; with n of 0, h comes back unchanged.
std::uint64_t fnv(const void* p, std::size_t n, std::uint64_t h) {
    auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

// Every body's pose and velocities, bit for bit, after each tick of the level.
class BodyHashes : public engine::EngineModule {
public:
    // attach must have run before physics_tick, which uses engine_ unchecked; the engine is only
    // pointed to, not owned.
    explicit BodyHashes(std::string scene) : scene_(std::move(scene)) {}
    void attach(engine::Engine& e) override { engine_ = &e; }
    void physics_tick(float) override {
        // Ticks of other scenes add nothing, so index 0 is the first tick seen in the level,
        // however long the menu ran before it.
        if (engine_->scenes().active_name() != scene_) return;
        // Each tick starts again from the FNV offset basis, so an entry stands for that tick's
        // state alone and not for the ticks before it.
        std::uint64_t h = 14695981039346656037ull;
        for (auto* rb : engine_->all<engine::physics::Rigidbody>()) {
            const glm::vec3 p = rb->transform().position(), v = rb->velocity(), w = rb->angular_velocity();
            const glm::quat q = rb->transform().rotation();
            // Thirteen floats in a plain array have no padding between them, so only value bytes
            // reach the hash. Comparing bytes is stricter than comparing floats: 0.0 and -0.0 hash
            // differently.
            const float f[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z};
            h = fnv(f, sizeof f, h);
            // The object's path goes in too, so the same poses on other objects, or bodies visited
            // in another order, change the hash.
            const std::string path = rb->object().path();
            h = fnv(path.data(), path.size(), h);
        }
        ticks.push_back(h);
    }
    std::vector<std::uint64_t> ticks;

private:
    std::string scene_;
    engine::Engine* engine_ = nullptr;
};

// Clears its folder both before and after use, but does not create it. The process id keeps
// parallel test processes apart, and the tag keeps apart two folders within one test. Declare it
// before the engine that uses it, so that it is destroyed after that engine.
struct DataDir {
    fs::path path;
    explicit DataDir(const char* tag) {
        path = fs::temp_directory_path() / ("velmora-attempt-" + std::string(tag) + "-" + std::to_string(::getpid()));
        fs::remove_all(path);
    }
    ~DataDir() { fs::remove_all(path); }
};

// On failure this records the error as a test failure and still returns null, so callers must
// assert on the result before using it.
std::unique_ptr<engine::Engine> game(const fs::path& data) {
    app::AppOptions o;
    o.headless = true;
    o.content_dir = VELMORA_SOURCE_DIR "/content";
    o.data_dir = data;
    std::string error;
    auto e = app::make_engine(o, true, error);
    EXPECT_TRUE(e) << error;
    return e;
}

constexpr const char* kLevel = "Newlevel1";
constexpr double kDt = 1.0 / 60;

// What the player does, by frame since the session began.
std::vector<ReplayEvent> events_at(int frame) {
    using K = ReplayEvent::Kind;
    // The pad is connected at frame 5 and K goes down at frame 30, both before the level loads at
    // frame 37. Those two events fall outside the attempt's frames, so playback matches only if
    // the state they left behind is carried over as well.
    std::vector<ReplayEvent> ev;
    if (frame == 5) ev.push_back({K::PadConnected, 0, 0, 0, 0, true});
    if (frame == 30) ev.push_back({K::Key, key::K, 0, 0, 0, true});  // throttle up, held into the level
    if (frame == 130) ev.push_back({K::Key, key::K, 0, 0, 0, false});
    if (frame == 140) ev.push_back({K::PadAxis, 0, pad::LeftY, -0.9f, 0, false});  // climb on the stick
    if (frame == 260) ev.push_back({K::PadAxis, 0, pad::LeftY, 0.0f, 0, false});
    if (frame == 270) ev.push_back({K::Key, key::W, 0, 0, 0, true});
    if (frame == 330) ev.push_back({K::Key, key::W, 0, 0, 0, false});
    if (frame == 340) ev.push_back({K::PadButton, 0, pad::LeftShoulder, 0, 0, true});
    if (frame == 380) ev.push_back({K::PadButton, 0, pad::LeftShoulder, 0, 0, false});
    return ev;
}

TEST(AttemptReplay, ReproducesTheAttemptsBodiesTickForTickInAFreshEngine) {
    DataDir live_dir("live"), replay_dir("replay");
    // Declared outside the inner block because it has to outlive the first engine, which is gone
    // by the time playback starts.
    app::AttemptRecorder recorder;
    std::vector<std::uint64_t> live;
    {
        auto e = game(live_dir.path);
        ASSERT_TRUE(e);
        auto& hashes = e->add_module<BodyHashes>(kLevel);
        // The player flies with a throttle key of their own, saved as the key page does.
        e->module<engine::PrefsStore>()->set_int("vm.key.heli.throttle_up", key::K);
        // The binding is saved in the live folder only. Playback uses another, empty folder, so
        // there the K key works the throttle only if the setting travels with the recording.
        game::options::apply(*e);
        std::string started;
        ASSERT_EQ(app::start_scene(*e, "Menu", "", started), 0);
        // Of the 520 frames, 37 run in the menu and 483 in the level, which reaches well past the
        // last event at frame 380.
        for (int f = 0; f < 520; ++f) {
            // An odd number of menu frames leaves the physics clock between ticks.
            if (f == 37) e->scenes().load_scene(kLevel);
            recorder.before_frame(*e);
            // The same list is applied to the engine and handed to after_frame, along with the
            // same step, so the recording holds exactly what this frame was given. The recorder's
            // first call comes after a scene load and before the frame's events.
            const auto ev = events_at(f);
            for (auto& x : ev) app::apply_event(*e, x);
            app::sync_device_with_input(*e);
            e->frame(kDt);
            recorder.after_frame(*e, ev, kDt);
        }
        // Copied out here because the module belongs to the engine, which is destroyed at the end
        // of this block.
        live = hashes.ticks;
    }
    ASSERT_TRUE(recorder.has_attempt());
    EXPECT_EQ(recorder.attempt().scene, kLevel);
    // These two checks keep the comparison below from passing on nothing: there must be many
    // ticks, and the bodies must have changed between the first and the last.
    ASSERT_GT(live.size(), 300u);
    ASSERT_NE(live.front(), live.back()) << "the helicopter flew";

    // Through the file, as "Save" and --replay would.
    std::string error;
    // Going through text means that a float losing bits when written or read would show up as a
    // different hash.
    auto reread = app::parse_replay(recorder.text(), error);
    ASSERT_TRUE(reread) << error;
    ASSERT_EQ(reread->frames.size(), recorder.attempt().frames.size());

    app::AppOptions o;
    o.headless = true;
    o.content_dir = VELMORA_SOURCE_DIR "/content";
    o.data_dir = replay_dir.path;
    auto e = app::make_playback_engine(o, recorder, error);
    ASSERT_TRUE(e) << error;
    // Added after the start: the scene came up outside a frame, before any tick.
    auto& hashes = e->add_module<BodyHashes>(kLevel);
    // The frames are moved into the player, so reread must not be used after this.
    app::ReplayPlayer player(std::move(*reread));
    while (player.run_frame(*e)) {
    }
    // Equal sizes are asserted first, because the loop below indexes both lists by the length of
    // live.
    ASSERT_EQ(hashes.ticks.size(), live.size());
    for (std::size_t i = 0; i < live.size(); ++i) ASSERT_EQ(hashes.ticks[i], live[i]) << "tick " << i;
}

TEST(AttemptReplay, OnlyLevelsAreAttemptsAndARestartBeginsANewOne) {
    DataDir dir("restart");
    auto e = game(dir.path);
    ASSERT_TRUE(e);
    app::AttemptRecorder recorder;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            recorder.before_frame(*e);
            e->frame(kDt);
            recorder.after_frame(*e, {}, kDt);
        }
    };
    std::string started;
    ASSERT_EQ(app::start_scene(*e, "Menu", "", started), 0);
    frames(10);
    EXPECT_FALSE(recorder.has_attempt()) << "the menu is no attempt";
    e->scenes().load_scene(kLevel);
    frames(30);
    EXPECT_EQ(recorder.attempt().frames.size(), 30u);
    // The scene name stays the same here, so a restart has to be noticed by the load itself. The
    // count then starts over, giving 5 frames and not 35.
    e->scenes().load_scene(kLevel);
    frames(5);
    EXPECT_EQ(recorder.attempt().frames.size(), 5u);
    std::string error;
    EXPECT_TRUE(recorder.save(dir.path / "replays" / "a.vmreplay", error)) << error;
    EXPECT_TRUE(app::load_replay(dir.path / "replays" / "a.vmreplay", error)) << error;
}

}  // namespace

namespace {

TEST(AttemptReplay, CompletionScreenOffersTheReplayOnlyWhereTheAppKeepsOne) {
    DataDir dir("buttons");
    for (bool with_desk : {false, true}) {
        SCOPED_TRACE(with_desk);
        auto e = game(dir.path);
        ASSERT_TRUE(e);
        int watched = 0;
        if (with_desk) {
            auto& desk = e->add_module<engine::ReplayDesk>();
            desk.has_attempt = [] { return true; };
            desk.watch = [&] { ++watched; };
            // Fails until the replay has been watched once, so a single desk serves both outcomes:
            // the first save click reports the error, and the one after the watch click succeeds.
            desk.save = [&](std::string& err) -> std::optional<fs::path> {
                if (watched == 0) return err = "disk full", std::nullopt;
                return dir.path / "replays" / "Level1-1.vmreplay";
            };
        }
        std::string started;
        ASSERT_EQ(app::start_scene(*e, "Level1", "", started), 0);
        for (int i = 0; i < 30; ++i) e->frame(kDt);
        // Completes the level by calling the method directly instead of flying it; the frames
        // before and after let the scene start and the panel come up.
        e->find("Canvas")->get_component<game::GamePlayUI>()->levComp();
        for (int i = 0; i < 30; ++i) e->frame(kDt);
        ASSERT_NE(e->find("Canvas/CompletePanel"), nullptr);
        auto* watch = e->find("Canvas/CompletePanel/WatchReplayButton");
        EXPECT_EQ(watch != nullptr, with_desk);
        EXPECT_EQ(e->find("Canvas/CompletePanel/SaveReplayButton") != nullptr, with_desk);
        if (!with_desk) continue;
        auto* status = e->find("Canvas/CompletePanel/ReplayStatus")->get_component<engine::ui::Text>();
        e->find("Canvas/CompletePanel/SaveReplayButton")->get_component<engine::ui::Button>()->click();
        EXPECT_EQ(status->text, "Replay not saved: disk full");
        watch->get_component<engine::ui::Button>()->click();
        EXPECT_EQ(watched, 1);
        e->find("Canvas/CompletePanel/SaveReplayButton")->get_component<engine::ui::Button>()->click();
        // The status shows just the file name, although save returned the full path.
        EXPECT_EQ(status->text, "Replay saved: Level1-1.vmreplay");
    }
}

}  // namespace
