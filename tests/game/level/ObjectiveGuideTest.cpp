// The mission line: one stage at a time, never back, and out of the way of
// the pause and result screens.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/level/ObjectiveGuide.h"
#include "tests/game/game_test_world.h"

namespace {

class Guide : public ::testing::Test {
protected:
    std::filesystem::path content = game_test::make_scratch_content("guide", {});
    std::unique_ptr<engine::Engine> e = game_test::make_game_engine(content);
    engine::SceneObject& hud = e->create_object("HUD");
    engine::SceneObject& title = e->create_object("MissionTitle", &hud);
    engine::SceneObject& line_obj = e->create_object("Objective", &hud);
    engine::SceneObject& extra = e->create_object("Extra", &hud);  // hidden by something else
    engine::SceneObject& doors = e->create_object("DoorsPrompt");
    engine::SceneObject& bench = e->create_object("Bench");
    engine::SceneObject& marker = e->create_object("NextMarker");
    engine::SceneObject& pause = e->create_object("PausePanel");
    engine::SceneObject& complete = e->create_object("CompletePanel");
    engine::ui::Text& line = line_obj.add_component<engine::ui::Text>();
    game::ObjectiveGuide& guide = hud.add_component<game::ObjectiveGuide>();

    Guide() {
        for (auto* o : {&doors, &bench, &marker, &pause, &complete, &extra}) o->set_active(false);
        guide.line.reset(&line);
        guide.stage_lines = {"Drive to the patient", "Tap the doors", "Loading", "Drive to the bay"};
        for (auto* o : {&doors, &bench, &marker}) guide.advance_when.emplace_back(o);
        for (auto* o : {&title, &line_obj, &extra}) guide.banner.emplace_back(o);
        for (auto* o : {&pause, &complete}) guide.screens.emplace_back(o);
        frame();
    }
    ~Guide() override {
        e.reset();
        std::filesystem::remove_all(content);
    }
    void frame() { e->frame(1.0 / 60); }
};

TEST_F(Guide, EachStageShowsUntilItsObjectAppearsAndNoneComesBack) {
    EXPECT_EQ(line.text, "Drive to the patient");
    bench.set_active(true);  // a later stage's object shown early does not skip the one before
    frame();
    EXPECT_EQ(line.text, "Drive to the patient");
    bench.set_active(false);
    doors.set_active(true);
    frame();
    EXPECT_EQ(line.text, "Tap the doors");
    doors.set_active(false);  // the prompt goes again; the stage stays passed
    frame();
    EXPECT_EQ(line.text, "Tap the doors");
    bench.set_active(true);
    marker.set_active(true);  // two stages pass in the same frame
    frame();
    EXPECT_EQ(line.text, "Drive to the bay");
    EXPECT_EQ(guide.stage(), 3);
    for (int i = 0; i < 5; ++i) frame();  // the last stage stays
    EXPECT_EQ(line.text, "Drive to the bay");
}

TEST_F(Guide, TheBannerStepsAsideForEveryScreenAndComesBackAsItWas) {
    pause.set_active(true);
    frame();
    EXPECT_FALSE(title.active_self());
    EXPECT_FALSE(line_obj.active_self());
    // Switching from one screen to another keeps it hidden.
    pause.set_active(false);
    complete.set_active(true);
    frame();
    EXPECT_FALSE(title.active_self());
    complete.set_active(false);
    frame();
    EXPECT_TRUE(title.active_self());
    EXPECT_TRUE(line_obj.active_self());
    EXPECT_FALSE(extra.active_self()) << "a part hidden by someone else is not shown";
}

// A lesson's last stage is an empty line: once it is reached the banner is
// gone, and a pause screen coming and going leaves it gone.
TEST_F(Guide, AnEmptyStageTakesTheBannerAwayForGood) {
    guide.stage_lines.back() = "";
    doors.set_active(true);
    frame();
    EXPECT_TRUE(title.active_self());
    pause.set_active(true);
    frame();
    bench.set_active(true);
    marker.set_active(true);  // the empty stage comes while the banner is already aside
    frame();
    pause.set_active(false);
    frame();
    EXPECT_FALSE(title.active_self());
    EXPECT_FALSE(line_obj.active_self());
}

TEST_F(Guide, MissingReferencesAndTooFewTriggersAreSkipped) {
    guide.advance_when.clear();
    guide.line.reset(nullptr);
    guide.banner.emplace_back(nullptr);
    pause.set_active(true);
    doors.set_active(true);
    frame();
    EXPECT_EQ(guide.stage(), 0);
    EXPECT_FALSE(title.active_self());
}

}  // namespace
