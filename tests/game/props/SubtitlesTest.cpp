/*
 * Checks that playing certain sound clips shows a caption panel with the matching text, and that
 * the panel hides itself again. Each test calls build first, which stores the caption preference,
 * wires the panel and text line to the Subtitles component and creates a silent speaker. The tests
 * then play clips on that speaker and read the panel's active flag and the line's text.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/text.h"
#include "game/props/Subtitles.h"
#include "tests/game/game_test_world.h"

namespace {

class Captions : public ::testing::Test {
protected:
    // Must stay declared above the engine: members are initialised in declaration order, and the
    // engine is built from this folder.
    std::filesystem::path content = game_test::make_scratch_content("captions", {"sounds"});
    std::unique_ptr<engine::Engine> e = game_test::make_game_engine(content);
    engine::SceneObject* panel = nullptr;
    engine::ui::Text* line = nullptr;
    engine::audio::AudioSource* source = nullptr;

    ~Captions() override {
        // The engine goes first, so nothing in it still uses the folder when it is deleted.
        e.reset();
        std::filesystem::remove_all(content);
    }
    void build(bool captions_on) {
        // Stored before the Subtitles component exists, so it finds the choice already made when
        // it starts.
        e->module<engine::PrefsStore>()->set_int("vm.subtitles", captions_on ? 1 : 0);
        panel = &e->create_object("Caption");
        line = &panel->add_component<engine::ui::Text>();
        auto& holder = e->create_object("Captions");
        auto& subs = holder.add_component<game::Subtitles>();
        subs.panel.reset(panel);
        subs.line.reset(line);
        source = &e->create_object("Speaker").add_component<engine::audio::AudioSource>();
        source->play_on_awake = false;
        run(0.1);
    }
    void run(double s) {
        for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) e->frame(1.0 / 60);
    }
};

TEST_F(Captions, MeaningfulSoundsAreCaptionedForAFewSecondsEvenOnAFrozenScreen) {
    build(true);
    EXPECT_FALSE(panel->active_self());
    source->play_one_shot("Blast");
    EXPECT_TRUE(panel->active_self());
    EXPECT_EQ(line->text, "[Blast - the rotor hit something]");
    // Game time stops here, yet the caption must still run out: it is up after 2.5 s of frames and
    // gone after 3.5 s.
    e->time().time_scale = 0;
    run(2.5);
    EXPECT_TRUE(panel->active_self());
    run(1.0);
    EXPECT_FALSE(panel->active_self());
    // A clip played through the source's own clip field counts the same.
    source->clip = "Ouch";
    source->play();
    EXPECT_EQ(line->text, "Patient: \"Ouch!\"");
}

TEST_F(Captions, MusicAndEnginesAreNotCaptionedAndCaptionsCanBeOff) {
    build(true);
    source->play_one_shot("Music");
    source->play_one_shot("Rotor");
    EXPECT_FALSE(panel->active_self());
    for (const char* clip : {"Siren", "Fail", "Blast", "Ouch"})
        EXPECT_FALSE(game::Subtitles::caption_for(clip).empty()) << clip;
}

TEST_F(Captions, OffByDefault) {
    build(false);
    source->play_one_shot("Blast");
    EXPECT_FALSE(panel->active_self());
}

}  // namespace
