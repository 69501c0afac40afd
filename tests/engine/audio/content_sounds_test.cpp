#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

using namespace engine::audio;

// The shipped sound set (made by tools/make_sounds.cpp).
TEST(ContentSounds, EverySoundDecodesAndLoopsJoinWithoutAClick) {
    Mixer mixer(make_silent_backend(), std::filesystem::path(VELMORA_SOURCE_DIR) / "content/sounds");
    engine::clear_log();
    const struct {
        const char* name;
        bool loop;
    } sounds[] = {{"EngineHum", true}, {"Rotor", true},  {"Siren", true},    {"Music", true}, {"Blast", false},
                  {"ouch", false},     {"Click", false}, {"Success", false}, {"Fail", false}, {"Beep", false}};
    for (const auto& s : sounds) {
        SCOPED_TRACE(s.name);
        auto clip = mixer.clip(s.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels, 1) << "mono, so the game can place it in 3D";
        EXPECT_GT(clip->duration(), 0.02);
        if (!s.loop) continue;
        // The jump from the last sample back to the first must look like any
        // other step of the waveform, or the loop clicks once per turn.
        const auto& x = clip->samples;
        std::vector<int> steps;
        for (std::size_t i = 1; i < x.size(); ++i) steps.push_back(std::abs(int(x[i]) - int(x[i - 1])));
        std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() * 99 / 100), steps.end());
        const int p99 = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(int(x.front()) - int(x.back())), p99);
        if (std::string(s.name) == "Music") {
            EXPECT_GE(clip->duration(), 8.0);
            EXPECT_LE(clip->duration(), 16.0);
        }
    }
    EXPECT_TRUE(engine::log_texts().empty());
}
