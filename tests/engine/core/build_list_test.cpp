/*
 * Checks how a project's list of scenes is read from build.json, first directly and then through
 * the scene manager. Each case writes its text into an emptied temporary folder and expects either
 * the three names or an error containing a given phrase. Failing cases go on to start an engine on
 * the same folder, where the old list must survive and the log must carry that phrase. A last test
 * reads the real project list.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    const char* text;   // null: no build.json at all
    const char* error;  // part of the error line; null: the list reads
};

class BuildList : public ::testing::TestWithParam<Case> {
protected:
    // The process id keeps parallel runs apart. Cases in one process reuse the path, so it is
    // emptied first; otherwise "missing" could find the previous case's build.json.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velmora-build-list-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_P(BuildList, ReadsTheListOrNamesWhatIsWrong) {
    const Case& c = GetParam();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // list is read.
    if (c.text) std::ofstream(dir_ / "build.json") << c.text;
    std::string error;
    auto list = engine::read_build_list(dir_, error);
    if (!c.error) {
        ASSERT_TRUE(list) << error;
        EXPECT_EQ(*list, (std::vector<std::string>{"Splash", "Menu", "Level1"}));
        return;
    }
    EXPECT_FALSE(list);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;

    // The scene manager keeps its list and says the same in the log.
    engine::Engine e(engine::EngineConfig{dir_});
    // A list that no case file contains, so a failed load that cleared or replaced it would show.
    e.scenes().set_build_list({"Kept"});
    engine::clear_log();
    EXPECT_FALSE(e.scenes().load_build_list());
    EXPECT_EQ(e.scenes().build_list(), std::vector<std::string>{"Kept"});
    bool logged = false;
    for (auto& line : engine::log_texts()) logged = logged || line.find(c.error) != std::string::npos;
    EXPECT_TRUE(logged);
}

// Positions in the messages count from 0, so "../Menu", the second entry, is scene 1. The case
// names become test names, which is why they use only letters and underscores.
INSTANTIATE_TEST_SUITE_P(Files, BuildList,
                         ::testing::Values(Case{"good", R"({"scenes": ["Splash", "Menu", "Level1"]})", nullptr},
                                           Case{"missing", nullptr, "build.json: cannot be opened"},
                                           Case{"broken", R"({"scenes": ["Splash",)", "build.json"},
                                           Case{"not_a_list", R"({"scenes": 3})", "expected {\"scenes\": [names]}"},
                                           Case{"no_scenes", R"(["Splash"])", "expected {\"scenes\": [names]}"},
                                           Case{"a_path", R"({"scenes": ["Splash", "../Menu"]})",
                                                "scene 1 is not a plain scene name"},
                                           Case{"a_number", R"({"scenes": [7]})", "scene 0 is not a plain scene name"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fixtures and tools take the project's list from here, so it must name
// scenes that exist.
TEST(BuildList, TheProjectListNamesSceneFilesThatExist) {
    const fs::path content = fs::path(VELMORA_SOURCE_DIR) / "content";
    std::string error;
    auto list = engine::read_build_list(content, error);
    ASSERT_TRUE(list) << error;
    ASSERT_FALSE(list->empty());
    EXPECT_EQ(list->front(), "Splash");
    // The list holds bare names; "Splash" stands for content/scenes/Splash.json.
    for (auto& name : *list) EXPECT_TRUE(fs::exists(content / "scenes" / (name + ".json"))) << name;
}

}  // namespace
