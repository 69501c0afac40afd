// Files that are not what they claim: devices, folders, pipes, huge files,
// prefabs that multiply, and a damaged level asked for from a running scene.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"

namespace fs = std::filesystem;

namespace {

// The members are public because write_multiplying_prefabs, a free function, calls write(). The
// folder name holds the process id and the test name, so tests running at the same time do not
// delete each other's files.
class HostileFiles : public ::testing::Test {
public:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("velmora-hostile-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // write() does not create folders, so the two that the tests write into must exist
        // beforehand.
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "prefabs");
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    fs::path dir;
};

TEST_F(HostileFiles, OnlyRegularFilesWithinTheCapAreRead) {
    write("small.txt", "hello");
    write("big.txt", std::string(2048, 'x'));
    // Opening a pipe that has no writer normally blocks, so this case also shows that the reader
    // comes back at all.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        fs::path file;
        const char* refused;  // null: read
    };
    const Case cases[] = {
        {dir / "small.txt", nullptr},           {dir / "big.txt", "is larger than 1 KiB"},
        {"/dev/zero", "is not a regular file"}, {dir / "pipe", "is not a regular file"},
        {dir / "scenes", "is a directory"},     {dir / "missing.txt", "cannot be opened (No such file"},
    };
    for (const auto& c : cases) {
        // A refusal must leave the caller's text alone, and this value would reveal a partial read
        // or a clear.
        std::string text = "untouched";
        const std::string why = engine::read_file_capped(c.file, 1024, text);
        if (!c.refused) {
            EXPECT_EQ(why, "") << c.file;
            EXPECT_EQ(text, "hello");
        } else {
            EXPECT_NE(why.find(c.refused), std::string::npos) << c.file << ": " << why;
            EXPECT_EQ(text, "untouched") << c.file;
        }
    }
}

TEST_F(HostileFiles, SceneAndPrefabThatAreNotFilesAreRefusedByName) {
    // The link has an ordinary scene name, so the check has to look at what the link leads to.
    fs::create_symlink("/dev/zero", dir / "scenes" / "Zero.json");
    fs::create_directories(dir / "prefabs" / "folder.json");
    write("scenes/UsesFolder.json", R"({"objects": [{"prefab": "folder"}]})");
    // The error must name the file at fault by its path below the content folder: the scene itself
    // in the first case, but in the second the prefab that the scene uses.
    for (auto [scene, says] : {std::pair{"Zero", "scenes/Zero.json: is not a regular file"},
                               std::pair{"UsesFolder", "prefabs/folder.json: is a directory"}}) {
        std::vector<engine::LoadError> errors;
        EXPECT_FALSE(engine::scene_loader::parse_scene(dir, scene, errors));
        ASSERT_FALSE(errors.empty()) << scene;
        EXPECT_NE(errors.front().text().find(says), std::string::npos) << errors.front().text();
    }
}

// Five prefabs, each holding the next twelve times: 12^5 objects from 2 KB.
void write_multiplying_prefabs(HostileFiles& t, int levels, int width) {
    // Level n refers `width` times to level n + 1, and the last level has no children, which ends
    // the expansion. With 3 levels and a width of 2, p0 holds two p1 and each of those two p2: 1 +
    // 2 + 4 = 7 objects.
    for (int level = 0; level < levels; ++level) {
        std::string children;
        if (level + 1 < levels)
            for (int i = 0; i < width; ++i)
                children += std::string(i ? ", " : "") + "{\"prefab\": \"p" + std::to_string(level + 1) +
                            "\", \"name\": \"c" + std::to_string(i) + "\"}";
        t.write("prefabs/p" + std::to_string(level) + ".json", "{\"name\": \"n\", \"children\": [" + children + "]}");
    }
    t.write("scenes/Bomb.json", R"({"objects": [{"prefab": "p0"}]})");
}

TEST_F(HostileFiles, ExpansionStopsAtTheObjectLimitAndNamesTheFile) {
    // Six levels are needed to pass the default limit: 1 + 12 + 144 + 1728 + 20736 + 248832 =
    // 271453 objects, while five would stop at 22621.
    write_multiplying_prefabs(*this, 6, 12);
    std::vector<engine::LoadError> errors;
    EXPECT_FALSE(engine::scene_loader::parse_scene(dir, "Bomb", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().text().find("scenes/Bomb.json"), std::string::npos) << errors.front().text();
    EXPECT_NE(errors.front().text().find("more than 100000 objects"), std::string::npos) << errors.front().text();

    // The limit is a setting: the same tree fits when allowed, and a small one is refused at its own bound.
    write_multiplying_prefabs(*this, 3, 12);  // 1 + 12 + 144 objects
    engine::scene_loader::Limits limits;
    // The bound is inclusive: 1 + 12 + 144 = 157 objects fit a limit of 157 and fail at 156. p2 is
    // now a leaf, so the deeper prefab files left from the first half are no longer reached.
    limits.max_objects = 157;
    errors.clear();
    EXPECT_TRUE(engine::scene_loader::parse_scene(dir, "Bomb", errors, limits));
    limits.max_objects = 156;
    errors.clear();
    EXPECT_FALSE(engine::scene_loader::parse_scene(dir, "Bomb", errors, limits));
}

TEST_F(HostileFiles, PrefabsNestedPastTheDepthLimitAreRefused) {
    // Taken from the default limits, so the chain follows the setting if it changes. With a limit
    // of 3 the files would be d0 to d3: starting at d0 nests four prefabs and is refused, starting
    // at d1 nests three and fits.
    const int depth = engine::scene_loader::Limits{}.max_prefab_depth;
    for (int i = 0; i <= depth; ++i)
        write("prefabs/d" + std::to_string(i) + ".json",
              i < depth ? "{\"name\": \"d\", \"children\": [{\"prefab\": \"d" + std::to_string(i + 1) + "\"}]}"
                        : "{\"name\": \"leaf\"}");
    write("scenes/Deep.json", R"({"objects": [{"prefab": "d0"}]})");
    write("scenes/JustFits.json", R"({"objects": [{"prefab": "d1"}]})");
    std::vector<engine::LoadError> errors;
    EXPECT_FALSE(engine::scene_loader::parse_scene(dir, "Deep", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().text().find("scenes/Deep.json"), std::string::npos) << errors.front().text();
    EXPECT_NE(errors.front().text().find("prefabs nested more than"), std::string::npos) << errors.front().text();
    errors.clear();
    EXPECT_TRUE(engine::scene_loader::parse_scene(dir, "JustFits", errors)) << errors.front().text();
}

TEST_F(HostileFiles, ADamagedLevelAskedForFromAScreenReturnsToThatScreenAndSaysWhy) {
    write("scenes/Menu.json", R"({"objects": [{"name": "Menu"}]})");
    // The repeated key is the damage: the text is well formed apart from "name" being given twice
    // in one object.
    write("scenes/Level.json", R"({"objects": [{"name": "a", "name": 7}]})");
    engine::Engine e(engine::EngineConfig{dir});
    e.scenes().set_build_list({"Menu", "Level"});
    std::vector<std::string> told;
    e.scenes().set_load_failed_handler([&](const std::string& scene, const std::vector<engine::LoadError>& errors) {
        told.push_back(scene + ": " + (errors.empty() ? "" : errors.front().text()));
    });
    // The request only succeeds here; the frame that follows carries out the change of scene, so
    // the menu object is looked up after it.
    ASSERT_TRUE(e.scenes().load_scene("Menu"));
    e.frame(1.0 / 60);
    engine::SceneObject* menu = e.find("Menu");
    ASSERT_NE(menu, nullptr);
    // The new name marks this running copy of the menu. If the failed load merely left the old
    // scene in place, the marked object would still be found below and "Menu" would not.
    menu->set_name("Menu showing its loading screen");

    // True even though the file is damaged, because the request is accepted first and the failure
    // comes out during the next frame.
    ASSERT_TRUE(e.scenes().load_scene("Level"));
    e.frame(1.0 / 60);
    EXPECT_EQ(e.scenes().active_name(), "Menu");
    EXPECT_NE(e.find("Menu"), nullptr) << "the menu starts over, its loading screen gone";
    EXPECT_EQ(e.find("Menu showing its loading screen"), nullptr);
    // The handler must be told exactly once, with the scene that was asked for and not the one
    // returned to.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Level: scenes/Level.json: bad JSON: key \"name\" appears twice"), std::string::npos)
        << told[0];
    // The errors stay readable after the return to the menu, so a successful reload of the menu
    // must not wipe them.
    ASSERT_FALSE(e.scenes().last_errors().empty());
    EXPECT_EQ(e.scenes().last_errors().front().file, "scenes/Level.json");
}

}  // namespace
