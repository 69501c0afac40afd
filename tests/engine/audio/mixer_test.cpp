/*
 * Checks the mixer on its own, first against a backend that records what it is told, then on sound
 * files with a silent backend. The mixer keeps voices, cursors and pause states itself, and its
 * time moves only through advance. Tests compare both sides: the mixer's answers and the journal,
 * where device voices are numbered from 1 in the order they were started.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "tests/engine/audio/wav_builder.h"

using namespace engine::audio;

namespace {

// A device that remembers what the mixer told it, so tests can check that
// what a real device would hear follows the mixer's state.
struct DeviceVoice {
    std::string clip;
    VoiceParams params;
    bool paused = false;
    // A stopped voice stays in the journal with this flag set, so tests can still look at it
    // afterwards.
    bool stopped = false;
};
struct Journal {
    std::map<std::uint32_t, DeviceVoice> voices;
    float listener_gain = -1;
    glm::vec3 listener_pos{0.0f}, listener_fwd{0.0f};
    int forgotten = 0;
    std::uint32_t capacity = 1000;
};

class RecordingBackend final : public AudioBackend {
public:
    explicit RecordingBackend(Journal& j) : j_(j) {}
    std::string name() const override { return "recording"; }
    bool silent() const override { return false; }
    std::uint32_t start(const AudioClip& clip, const VoiceParams& p, double, bool paused) override {
        // Returning 0 means the device has no voice to give. Stopped voices are not removed from
        // the map, so they count towards the capacity, and size + 1 is a fresh id each time.
        if (j_.voices.size() >= j_.capacity) return 0;
        auto id = std::uint32_t(j_.voices.size() + 1);
        j_.voices[id] = {clip.name, p, paused, false};
        return id;
    }
    // at() throws for an id that was not handed out, so a mixer that passes on the 0 from a
    // refused start fails the test.
    void update(std::uint32_t v, const VoiceParams& p) override { j_.voices.at(v).params = p; }
    void set_paused(std::uint32_t v, bool paused) override { j_.voices.at(v).paused = paused; }
    void stop(std::uint32_t v) override { j_.voices.at(v).stopped = true; }
    void forget(const AudioClip&) override { ++j_.forgotten; }
    void set_listener(float gain, const glm::vec3& pos, const glm::vec3& fwd, const glm::vec3&) override {
        j_.listener_gain = gain;
        j_.listener_pos = pos;
        j_.listener_fwd = fwd;
    }

private:
    Journal& j_;
};

AudioClip tone(const std::string& name, double seconds, int rate = 1000) {
    AudioClip c;
    c.name = name;
    c.sample_rate = rate;
    c.channels = 1;
    c.samples.assign(std::size_t(seconds * rate), 100);
    return c;
}

struct MixerTest : ::testing::Test {
    // Declared before the mixer and so destroyed after it, because the backend owned by the mixer
    // holds a reference to this journal.
    Journal dev;
    Mixer mixer{std::make_unique<RecordingBackend>(dev), ""};
    std::shared_ptr<const AudioClip> one_second = mixer.add_clip(tone("one", 1.0));

    MixerTest() { engine::clear_log(); }
    void run(double seconds, double step = 0.125) {
        for (double t = 0; t < seconds - 1e-9; t += step) mixer.advance(step);
    }
};

}  // namespace

TEST_F(MixerTest, OneShotEndsAfterItsDurationAndLoopsWrap) {
    VoiceParams loop;
    loop.loop = true;
    auto shot = mixer.play(one_second, {});
    auto looped = mixer.play(one_second, loop);
    run(0.875);
    EXPECT_TRUE(mixer.exists(shot));
    EXPECT_DOUBLE_EQ(mixer.cursor(shot), 0.875);
    // The eighth step of 0.125 brings both cursors to 1.0: the one-shot ends there, and the loop
    // wraps to 0.
    run(0.125);
    EXPECT_FALSE(mixer.exists(shot)) << "ends exactly at its length";
    EXPECT_TRUE(dev.voices.at(1).stopped) << "the device voice is released";
    EXPECT_TRUE(mixer.exists(looped));
    EXPECT_DOUBLE_EQ(mixer.cursor(looped), 0.0);
    run(2.25);
    EXPECT_DOUBLE_EQ(mixer.cursor(looped), 0.25);
    EXPECT_FALSE(dev.voices.at(2).stopped);
}

TEST_F(MixerTest, PitchScalesHowFastTheCursorRuns) {
    // The cursor after half a second is 0.5 times the pitch in effect. Pitch 9 gives 2.0, so it is
    // capped at 4; a negative pitch holds still like 0, and NaN falls back to 1. The ten-second
    // clip is long enough that the loop does not wrap.
    const struct {
        float pitch;
        double after_half_second;
    } cases[] = {{2.0f, 1.0}, {0.5f, 0.25}, {9.0f, 2.0}, {-1.0f, 0.0}, {0.0f, 0.0}, {NAN, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        VoiceParams p;
        p.pitch = c.pitch;
        p.loop = true;
        auto v = mixer.play(mixer.add_clip(tone("long", 10.0)), p);
        run(0.5);
        EXPECT_DOUBLE_EQ(mixer.cursor(v), c.after_half_second);
        // A still voice (pitch 0) is held on the device, which cannot play at pitch 0.
        EXPECT_EQ(dev.voices.rbegin()->second.paused, c.after_half_second == 0.0);
        EXPECT_GT(dev.voices.rbegin()->second.params.pitch, 0.0f);
        mixer.stop(v);
    }
}

TEST_F(MixerTest, GlobalPauseHoldsEveryVoiceAndLiftsBackToEachOwnState) {
    auto a = mixer.play(one_second, {});
    auto b = mixer.play(one_second, {});
    mixer.set_voice_paused(b, true);
    run(0.25);
    mixer.set_paused(true);
    EXPECT_TRUE(dev.voices.at(1).paused);
    run(5.0);
    EXPECT_TRUE(mixer.exists(a)) << "paused sounds do not run out";
    EXPECT_DOUBLE_EQ(mixer.cursor(a), 0.25);
    EXPECT_EQ(mixer.audible_gain(a), 0.0f);

    auto c = mixer.play(one_second, {});
    EXPECT_TRUE(dev.voices.at(3).paused) << "a sound started under the pause waits";

    // A voice runs only when neither its own pause nor the global one holds it, so this frees the
    // first and third device voices and leaves the second held.
    mixer.set_paused(false);
    EXPECT_FALSE(dev.voices.at(1).paused);
    EXPECT_TRUE(dev.voices.at(2).paused) << "its own pause still holds it";
    EXPECT_FALSE(dev.voices.at(3).paused);
    run(0.5);
    EXPECT_DOUBLE_EQ(mixer.cursor(a), 0.75);
    EXPECT_DOUBLE_EQ(mixer.cursor(b), 0.0) << "paused before anything ran";
    EXPECT_DOUBLE_EQ(mixer.cursor(c), 0.5);
}

TEST_F(MixerTest, ListenerVolumeScalesWhatIsHeardNotWhatPlays) {
    VoiceParams half;
    half.gain = 0.5f;
    auto v = mixer.play(one_second, half);
    EXPECT_FLOAT_EQ(mixer.audible_gain(v), 0.5f);
    mixer.set_listener_volume(0);
    EXPECT_EQ(dev.listener_gain, 0.0f);
    EXPECT_EQ(mixer.audible_gain(v), 0.0f);
    run(0.5);
    EXPECT_DOUBLE_EQ(mixer.cursor(v), 0.5) << "still playing, unheard";
    // Finite values are clamped to 0..1, so 3 becomes 1. Infinity is not clamped that way: like
    // NaN it falls to 0, silence rather than full volume.
    const struct {
        float in, out;
    } cases[] = {{0.25f, 0.25f}, {3.0f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}, {INFINITY, 0.0f}};
    for (const auto& c : cases) {
        mixer.set_listener_volume(c.in);
        EXPECT_EQ(mixer.listener_volume(), c.out) << c.in;
        EXPECT_EQ(dev.listener_gain, c.out);
    }
}

TEST_F(MixerTest, UpdatesReachTheDeviceSanitised) {
    auto v = mixer.play(one_second, {});
    VoiceParams p;
    p.gain = 7;
    p.loop = true;
    p.spatial = true;
    p.position = {1, NAN, 3};
    mixer.update(v, p);
    const auto& d = dev.voices.at(1);
    EXPECT_EQ(d.params.gain, 1.0f);
    EXPECT_TRUE(d.params.loop);
    EXPECT_EQ(d.params.position, glm::vec3(1, 0, 3));
    run(3);
    EXPECT_TRUE(mixer.exists(v)) << "switched to looping while it played";
}

TEST_F(MixerTest, AFullDeviceStillKeepsTheState) {
    // With no capacity each start returns 0. The voice still lives in the mixer, but the pause
    // changes and the end of the clip must not be passed to the device, where at() would throw.
    dev.capacity = 0;
    auto v = mixer.play(one_second, {});
    EXPECT_TRUE(mixer.exists(v));
    mixer.set_paused(true);
    mixer.set_paused(false);
    run(1.0);
    EXPECT_FALSE(mixer.exists(v));
}

TEST_F(MixerTest, ListenerPoseIgnoresDegenerateOrientations) {
    mixer.set_listener_pose({1, 2, 3}, {0, 0, 2}, {0, 1, 0});
    EXPECT_EQ(dev.listener_pos, glm::vec3(1, 2, 3));
    EXPECT_EQ(dev.listener_fwd, glm::vec3(0, 0, 1)) << "normalised";
    // Position and orientation are judged apart: this pose moves the listener although its
    // direction is refused. The NaN pose below leaves the old position in place.
    mixer.set_listener_pose({4, 5, 6}, {0, 1, 0}, {0, 1, 0});
    EXPECT_EQ(dev.listener_pos, glm::vec3(4, 5, 6));
    EXPECT_EQ(dev.listener_fwd, glm::vec3(0, 0, 1)) << "forward parallel to up keeps the last orientation";
    mixer.set_listener_pose({NAN, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(mixer.listener_position(), glm::vec3(4, 5, 6));
}

TEST_F(MixerTest, ReplacingAClipStopsWhatPlayedTheOldOne) {
    auto v = mixer.play(one_second, {});
    // The fixture still holds the old clip through its shared pointer, so the voice must stop
    // because the name was taken over, not because its data went away.
    auto fresh = mixer.add_clip(tone("one", 2.0));
    EXPECT_FALSE(mixer.exists(v));
    EXPECT_TRUE(dev.voices.at(1).stopped);
    EXPECT_EQ(dev.forgotten, 1);
    EXPECT_EQ(mixer.clip("one"), fresh);
}

// ---- loading from the sounds folder -------------------------------------------------

struct MixerFiles : ::testing::Test {
    // Per process and test: ctest runs the cases of this fixture side by side.
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                ("velmora_mixer_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
                                "sounds";
    // Built before the constructor body writes the files, so the mixer has to look into the folder
    // when a clip is asked for, not when it is created.
    Mixer mixer{make_silent_backend(), dir};

    MixerFiles() {
        std::filesystem::remove_all(dir);
        audio_test::write_file(dir / "Beep.wav", audio_test::mono16(800));
        audio_test::write_file(dir / "ui/Tap.wav", audio_test::mono16(80));
        audio_test::write_file(dir / "Broken.wav", {'R', 'I', 'F', 'F', 1, 2});
        // WAV bytes under an .ogg name: the extension picks the decoder, which then refuses them.
        audio_test::write_file(dir / "Fake.ogg", audio_test::mono16(80));
        // A good sound file just above the folder, so a name that climbs out with .. would find
        // something to load if the name check let it through.
        audio_test::write_file(dir.parent_path() / "outside.wav", audio_test::mono16(80));
        engine::clear_log();
    }
    ~MixerFiles() override { std::filesystem::remove_all(dir.parent_path()); }
};

TEST_F(MixerFiles, LoadsByNameOnceAndFindsAnySpelling) {
    auto beep = mixer.clip("Beep");
    ASSERT_TRUE(beep);
    EXPECT_DOUBLE_EQ(beep->duration(), 0.1);
    EXPECT_EQ(mixer.clip("Beep"), beep) << "cached";
    EXPECT_TRUE(mixer.clip("beep")) << "scenes name clips in any case";
    EXPECT_TRUE(mixer.clip("Beep.wav"));
    EXPECT_TRUE(mixer.clip("ui/tap"));
    EXPECT_TRUE(engine::log_texts().empty());
}

TEST_F(MixerFiles, BadNamesAndBadFilesAreLoggedOnceAndGiveNoClip) {
    const struct {
        const char* name;
        const char* logged;
    } cases[] = {
        {"Missing", "Audio clip \"Missing\": not found in"},
        {"Broken", "Broken.wav: not a RIFF/WAVE file"},
        {"Fake", "Fake.ogg: not an Ogg Vorbis file"},
        {"../outside", "Audio clip \"../outside\": not a valid clip name"},
        {"ui/../../outside", ": not a valid clip name"},
        {"/etc/passwd", ": not a valid clip name"},
        {"", ": not a valid clip name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::clear_log();
        EXPECT_FALSE(mixer.clip(c.name));
        // The second request fails as well but adds no line, so the mixer must remember which
        // names it has already warned about.
        EXPECT_FALSE(mixer.clip(c.name));
        auto lines = engine::log_lines();
        ASSERT_EQ(lines.size(), 1u) << "warned once";
        EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
        EXPECT_NE(lines[0].text.find(c.logged), std::string::npos) << lines[0].text;
        // A missing clip can be handed straight to play, which answers 0 for no voice.
        EXPECT_EQ(mixer.play(nullptr, {}), 0u);
    }
}
