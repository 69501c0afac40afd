/*
 * Drives audio sources through an engine with a silent audio module and checks their playing
 * state, cursor and audible gain. Sound time moves only when a test runs frames, so the end of a
 * clip falls on a known frame. Tests set fields on the component, step frames, then ask the source
 * or count voices in the module's mixer. The fixture writes its sound files before it builds the
 * engine; the last two tests build their own engines to cover a missing module and teardown.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "tests/engine/audio/wav_builder.h"

namespace fs = std::filesystem;
using engine::audio::AudioModule;
using engine::audio::AudioSource;

namespace {

constexpr double kFrame = 1.0 / 64;  // exact in binary, so cursors add up exactly

// A content folder with a one-second "Hum" and a quarter-second "Tick" at 1 kHz.
struct AudioWorld : ::testing::Test {
    fs::path dir = fs::path(::testing::TempDir()) /
                   ("velmora_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Members are initialised in this order, so the files are on disk before the engine is built
    // on the folder. The flag only gives the call a place in that order.
    bool made = make_content();
    engine::Engine e{engine::EngineConfig{dir}};
    AudioModule& audio = e.add_module<AudioModule>(true);

    bool make_content() {
        fs::remove_all(dir);
        audio_test::write_file(dir / "sounds/Hum.wav", audio_test::mono16(1000, 1000));
        audio_test::write_file(dir / "sounds/Tick.wav", audio_test::mono16(250, 1000));
        // Half of the bytes are cut off while the header still promises 1000 samples, so the
        // decoder meets a data chunk longer than the file.
        audio_test::write_file(dir / "sounds/Cut.wav", [] {
            auto b = audio_test::mono16(1000, 1000);
            b.resize(b.size() / 2);
            return b;
        }());
        engine::clear_log();
        return true;
    }
    // The folder goes first and the engine after it, because members are destroyed once this body
    // has run.
    ~AudioWorld() override { fs::remove_all(dir); }

    AudioSource& source(const std::string& clip, bool loop = false, bool on_awake = false) {
        auto& o = e.create_object("Speaker");
        auto& s = o.add_component<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        s.play_on_awake = on_awake;
        return s;
    }
    void run(double seconds) {
        // Rounds up to whole frames: run(0.5) steps 32 of them. The small margin keeps a sum that
        // lands a hair under the target from adding one more.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) e.frame(kFrame);
    }
};

}  // namespace

TEST_F(AudioWorld, PlayStopAndOneShotsFinishAfterTheClip) {
    auto& s = source("Hum");
    EXPECT_FALSE(s.is_playing());
    s.play();
    EXPECT_TRUE(s.is_playing());
    run(0.5);
    EXPECT_DOUBLE_EQ(s.time(), 0.5);
    s.stop();
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(s.time(), 0);

    s.play();
    run(0.5);
    s.play();
    EXPECT_EQ(s.time(), 0) << "play restarts from the beginning";
    // 63 frames put the cursor at 0.984375, still inside the clip. The 64th brings it to 1.0, and
    // reaching the length already counts as finished.
    run(1.0 - kFrame);
    EXPECT_TRUE(s.is_playing());
    run(kFrame);
    EXPECT_FALSE(s.is_playing()) << "a one-second clip is over after one second";
}

TEST_F(AudioWorld, LoopsKeepPlayingAndFollowTheLoopField) {
    auto& s = source("Hum", true);
    s.play();
    run(2.25);
    EXPECT_TRUE(s.is_playing());
    EXPECT_DOUBLE_EQ(s.time(), 0.25);
    s.loop = false;  // takes effect on the playing sound
    // From 0.25 this stops one frame short of the end, at 0.984375. The two frames after it reach
    // the end and go one past it, so a sound that still looped would be caught playing on.
    run(0.75 - kFrame);
    EXPECT_TRUE(s.is_playing());
    run(kFrame * 2);
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioWorld, OneShotsPlayBesideTheMainClipAndStopWithIt) {
    auto& s = source("Hum", true);
    s.play();
    s.play_one_shot("Tick");
    s.play_one_shot("Tick", 0.5f);
    EXPECT_EQ(audio.mixer().voice_count(), 3u);
    run(0.25);
    EXPECT_EQ(audio.mixer().voice_count(), 1u) << "the ticks ran out, the loop goes on";
    EXPECT_TRUE(s.is_playing());
    s.stop();
    EXPECT_FALSE(s.is_playing());

    auto& quiet = source("Tick");
    quiet.play_once();  // the clip field, once
    EXPECT_TRUE(quiet.is_playing()) << "a one-shot alone counts as playing";
    // This source's loop is already gone, so the one-shot is its only voice. With the other
    // source's tick there are two voices, and the stop must leave the one that is not its own.
    s.play_one_shot("Tick");
    s.stop();
    EXPECT_EQ(audio.mixer().voice_count(), 1u) << "stop takes the one-shots too";
}

TEST_F(AudioWorld, GlobalPauseHoldsSoundsThatStillCountAsPlaying) {
    auto& s = source("Hum");
    s.play();
    run(0.25);
    audio.set_paused(true);
    EXPECT_TRUE(s.is_playing()) << "paused by the listener, not stopped";
    EXPECT_EQ(s.audible_gain(), 0.0f);
    // Far longer than the 0.75 seconds left, so a cursor that crept on under the pause would have
    // ended the sound.
    run(3.0);
    EXPECT_TRUE(s.is_playing());
    EXPECT_DOUBLE_EQ(s.time(), 0.25);

    // Started while everything is paused: it counts as playing and waits.
    auto& music = source("Hum", true);
    music.play();
    EXPECT_TRUE(music.is_playing());
    run(0.5);
    EXPECT_EQ(music.time(), 0);

    audio.set_paused(false);
    run(0.5);
    EXPECT_DOUBLE_EQ(s.time(), 0.75);
    EXPECT_DOUBLE_EQ(music.time(), 0.5);
    EXPECT_FLOAT_EQ(s.audible_gain(), 1.0f);
}

TEST_F(AudioWorld, ASourcesOwnPauseIsNotPlaying) {
    auto& s = source("Hum");
    s.play();
    run(0.25);
    s.pause();
    EXPECT_FALSE(s.is_playing());
    EXPECT_TRUE(s.is_paused());
    run(1.0);
    s.unpause();
    EXPECT_TRUE(s.is_playing());
    EXPECT_DOUBLE_EQ(s.time(), 0.25);
    // Paused at 0.25 and then played: the pause is lifted and the cursor goes back to 0, unlike
    // unpause, which resumes where it was.
    s.pause();
    s.play();
    EXPECT_TRUE(s.is_playing()) << "play lifts the source's pause";
    EXPECT_EQ(s.time(), 0);
}

TEST_F(AudioWorld, ListenerVolumeZeroSilencesButKeepsPlaying) {
    auto& s = source("Hum", true);
    s.volume = 0.5f;
    s.play();
    // No frame has run yet, so play itself must have passed on the volume.
    EXPECT_FLOAT_EQ(s.audible_gain(), 0.5f);
    audio.set_listener_volume(0);
    EXPECT_EQ(audio.listener_volume(), 0);
    run(0.5);
    EXPECT_TRUE(s.is_playing());
    EXPECT_DOUBLE_EQ(s.time(), 0.5);
    EXPECT_EQ(s.audible_gain(), 0.0f);
    audio.set_listener_volume(1);
    s.volume = 0.25f;  // read back within the frame
    run(kFrame);
    EXPECT_FLOAT_EQ(s.audible_gain(), 0.25f);
}

TEST_F(AudioWorld, PitchChangesHowLongAClipLasts) {
    auto& s = source("Hum");
    s.pitch = 2;
    s.play();
    // At pitch 2 each frame moves the cursor by 1/32 second: 31 frames give 0.96875, and the 32nd
    // reaches the end after half a second of engine time.
    run(0.5 - kFrame);
    EXPECT_TRUE(s.is_playing());
    run(kFrame);
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioWorld, DeactivatingDisablingOrDestroyingStopsTheSound) {
    auto& a = source("Hum", true);
    auto& b = source("Hum", true);
    auto& c = source("Hum", true);
    a.play(), b.play(), c.play();
    b.play_one_shot("Tick");
    a.object().set_active(false);
    EXPECT_FALSE(a.is_playing());
    b.set_enabled(false);
    EXPECT_FALSE(b.is_playing());
    e.destroy(c.object());
    run(kFrame);
    EXPECT_EQ(audio.mixer().voice_count(), 0u);
    a.object().set_active(true);
    EXPECT_FALSE(a.is_playing()) << "coming back does not replay without play_on_awake";
}

TEST_F(AudioWorld, PlayOnAwakeStartsWithTheObjectAndOnEveryActivation) {
    fs::create_directories(dir / "scenes");
    // The temporary stream closes the file at the end of this statement, so the load below reads
    // it complete.
    std::ofstream(dir / "scenes/S.json") << R"({"objects": [
        {"name": "Sounds", "children": [
            {"name": "Siren", "components": [{"type": "AudioSource",
                "fields": {"clip": "hum", "loop": true, "volume": 0.75, "play_on_awake": true}}]},
            {"name": "Quiet", "components": [{"type": "AudioSource", "fields": {"clip": "Hum", "play_on_awake": false}}]}
        ]}]})";
    auto errors = e.scenes().load_file_now(dir / "scenes/S.json");
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    auto* siren = e.find("Sounds/Siren")->get_component<AudioSource>();
    auto* quiet = e.find("Sounds/Quiet")->get_component<AudioSource>();
    // No frame has run since the load, so the sound must have started by the time loading returns.
    EXPECT_TRUE(siren->is_playing()) << "the clip name is found in any case";
    EXPECT_FLOAT_EQ(siren->audible_gain(), 0.75f);
    EXPECT_FALSE(quiet->is_playing());
    auto* sounds = e.find("Sounds");
    sounds->set_active(false);  // "the level's sounds stop"
    EXPECT_FALSE(siren->is_playing());
    sounds->set_active(true);
    EXPECT_TRUE(siren->is_playing());
}

TEST_F(AudioWorld, PlayAndStopAreBindableByName) {
    auto& s = source("Hum");
    EXPECT_TRUE(s.call_method("Play"));
    EXPECT_TRUE(s.is_playing());
    EXPECT_TRUE(s.call_method("Stop"));
    EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioWorld, MissingOrBrokenClipsPlayNothingAndWarnOnce) {
    const struct {
        const char* clip;
        const char* warning;
    } cases[] = {
        {"Nope", "Audio clip \"Nope\": not found"},
        {"Cut", "Cut.wav: truncated 'data' chunk"},
        {"../sounds/Hum", ": not a valid clip name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        engine::clear_log();
        auto& s = source(c.clip);
        s.play();
        s.play();
        s.play_once();
        run(kFrame);
        EXPECT_FALSE(s.is_playing());
        auto lines = engine::log_texts();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.warning), std::string::npos) << lines[0];
    }
    auto& empty = source("");
    empty.play();
    EXPECT_FALSE(empty.is_playing());
}

TEST_F(AudioWorld, SpatialSourcesFollowTheirObject) {
    auto& s = source("Hum", true);
    s.spatial = true;
    s.object().transform().set_position({1, 2, 3});
    s.play();
    // The child sits under the parent with a local offset of (0, 0, 10). After both have started
    // only the parent moves, to (5, 0, 0), so the child's voice must end at (5, 0, 10) although
    // its own transform was not touched again.
    auto& child = e.create_object("Child", &s.object());
    auto& c = child.add_component<AudioSource>();
    c.clip = "Hum";
    c.spatial = true;
    child.transform().set_local_position({0, 0, 10});
    c.play();
    s.object().transform().set_position({5, 0, 0});
    run(kFrame);
    auto where = [&](const AudioSource& src) { return audio.mixer().params(src.voice())->position; };
    EXPECT_EQ(where(s), glm::vec3(5, 0, 0));
    EXPECT_EQ(where(c), glm::vec3(5, 0, 10)) << "world position, through the parent";
    EXPECT_TRUE(audio.mixer().params(c.voice())->spatial);
    s.spatial = false;
    run(kFrame);
    EXPECT_FALSE(audio.mixer().params(s.voice())->spatial);
    audio.set_listener_pose({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(audio.mixer().listener_forward(), glm::vec3(1, 0, 0));
}

TEST(AudioModuleLookup, ReachesTheCurrentEnginesModule) {
    engine::Engine plain;
    EXPECT_EQ(engine::audio::audio(), nullptr);
    auto& s = plain.create_object("Speaker").add_component<AudioSource>();
    s.clip = "Anything";
    s.play();
    EXPECT_FALSE(s.is_playing()) << "no module, no sound, no crash";
    {
        // Built while the first engine is still alive; the lookup then answers for this newer one.
        engine::Engine with;
        auto& m = with.add_module<AudioModule>(true);
        EXPECT_EQ(engine::audio::audio(), &m);
        EXPECT_TRUE(m.silent());
        EXPECT_EQ(m.device_name(), "silent");
    }
}

TEST(AudioModuleLifetime, SourcesOutlivingTheModuleAreHarmless) {
    auto dir = fs::path(::testing::TempDir()) / "velmora_audio_lifetime";
    audio_test::write_file(dir / "sounds/Hum.wav", audio_test::mono16(1000, 1000));
    {
        engine::Engine e{engine::EngineConfig{dir}};
        e.add_module<AudioModule>(true);
        auto& s = e.create_object("Speaker").add_component<AudioSource>();
        s.clip = "Hum";
        // Looping keeps the voice alive until the scope ends, so teardown meets a source that is
        // still playing. The test passes if leaving the block does not crash.
        s.loop = true;
        s.play();
        e.frame(kFrame);
        EXPECT_TRUE(s.is_playing());
    }  // teardown runs on_disable/on_destroy after the module shut down
    fs::remove_all(dir);
}
