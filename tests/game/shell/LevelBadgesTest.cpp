// The level-select marks, read from the saved state when the shipped menu
// loads: ticks on cleared levels only, best time left where one is saved,
// and the chosen control scheme ticked on the options screen.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "tests/game/shell/ShellFixture.h"

namespace {

using shell_test::ShellWorld;

bool active(ShellWorld& w, const std::string& path) {
    auto* o = w.engine->find_any(path);
    return o && o->active_self();
}

TEST(LevelBadges, ClearedLevelsAreTickedAndChallengeBestTimesShown) {
    ShellWorld w;
    w.prefs->set_int("1", 1);                     // Level1 (build index 2) cleared
    w.prefs->set_int("11", 1);                    // Level5 (index 12) cleared
    w.prefs->set_int("12", 7);                    // Level10: not exactly 1, so not cleared
    w.prefs->set_int("vm.best_left.Level5", 65);  // 1:05 left at its best
    w.load("Menu");
    // The marks are read as each grid opens.
    for (const char* grid : {"Canvas/normal", "Canvas/challenge"}) w.engine->find_any(grid)->set_active(true);
    w.run(0.05);
    EXPECT_TRUE(active(w, "Canvas/normal/Level1Button/Cleared"));
    EXPECT_FALSE(active(w, "Canvas/normal/Level2Button/Cleared"));
    EXPECT_TRUE(active(w, "Canvas/challenge/Level1Button/Cleared"));
    EXPECT_FALSE(active(w, "Canvas/challenge/Level2Button/Cleared"));
    ASSERT_TRUE(active(w, "Canvas/challenge/Level1Button/Best"));
    EXPECT_EQ(w.engine->find_any("Canvas/challenge/Level1Button/Best")->get_component<engine::ui::Text>()->text,
              "Best 1:05 left");
    EXPECT_FALSE(active(w, "Canvas/challenge/Level2Button/Best"));
    EXPECT_FALSE(active(w, "Canvas/normal/Level1Button/Best")) << "no countdown, no time left";
}

TEST(SchemeMarks, OnlyTheSavedSchemeIsTicked) {
    const struct {
        const char* key;
        const char* ticked;
    } cases[] = {{"S", "steeringFrame"}, {"T", "tiltFrame"}, {"B", "buttonsFrame"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        ShellWorld w;
        w.prefs->set_int("OT", 1);  // not the first run, which picks the buttons
        w.prefs->set_int("Hilighter", 1);
        for (const char* k : {"S", "T", "B"}) w.prefs->set_int(k, std::string(k) == c.key ? 1 : 0);
        w.load("Menu");
        w.engine->find_any("Canvas/Options")->set_active(true);
        w.run(0.05);
        for (const char* f : {"steeringFrame", "tiltFrame", "buttonsFrame"})
            EXPECT_EQ(active(w, std::string("Canvas/Options/") + f + "/Chosen"), std::string(f) == c.ticked) << f;
    }
}

}  // namespace
