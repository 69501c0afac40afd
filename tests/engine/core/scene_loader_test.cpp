/*
 * Writes small scene and prefab JSON files into a temporary folder and loads them through the
 * engine, checking what a good scene builds and what a bad one reports. SceneFiles owns the
 * folder; a test writes its files first and then makes an engine whose config points there. Some
 * tests load a file by path and look at the result at once; others ask for a scene by its
 * build-list name or index and run frames before looking. BrokenScenes runs a table of damaged
 * inputs against a scene that is already live.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"
#include "tests/support/probe.h"

namespace fs = std::filesystem;
using testing_support::Probe;

namespace {

// A throw-away content folder per test.
class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("velmora-scenes-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id and test name may have left. A
        // missing folder is not an error for remove_all.
        fs::remove_all(dir);
        // A parameterised test's name holds a slash, as in
        // NeverHalfLoadAndNameWhatIsWrong/BadJson, so dir can be two levels deep;
        // create_directories makes each missing level.
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "prefabs");
        // The journal belongs to the class and not to an object, so entries from an earlier test
        // would still be there.
        Probe::journal().clear();
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& rel, const std::string& text) {
        // The stream is a temporary: the file is flushed and closed when the statement ends,
        // before the test loads it. The sub-folder must exist, since ofstream does not create one.
        std::ofstream(dir / rel) << text;
    }
    fs::path dir;
};

TEST_F(SceneFiles, LoadsObjectsComponentsReferencesAndPrefabOverrides) {
    write("prefabs/panel.json", R"({"name": "Panel", "active": false,
        "components": [{"type": "Probe", "fields": {"label": "from-prefab", "calls": 1}}],
        "children": [{"name": "Button"}]})");
    // The panel's Probe entry gives only calls, so the merge must turn 1 into 7 and keep the
    // prefab's label. The canvas refers to Button, which comes from the prefab, so references can
    // be resolved only once the prefab is expanded.
    write("scenes/S.json", R"({"objects": [
        {"name": "Canvas", "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Probe", "fields": {"label": "canvas", "other": "Canvas/Panel/Button"}}],
         "children": [{"prefab": "panel", "components": [{"type": "Probe", "fields": {"calls": 7}}]}]}
    ]})");
    engine::Engine e(engine::EngineConfig{dir});
    auto errors = e.scenes().load_file_now(dir / "scenes/S.json");
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    auto* canvas = e.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NEAR(canvas->transform().position().y, 2.0f, 1e-6);
    EXPECT_NEAR(canvas->transform().forward().x, 1.0f, 1e-5);  // yaw 90 turns +z to +x
    auto* p = canvas->get_component<Probe>();
    EXPECT_EQ(p->label, "canvas");
    // The target sits below an inactive panel, so resolving a reference must not skip inactive
    // objects the way find does.
    ASSERT_TRUE(p->other);
    EXPECT_EQ(p->other->path(), "Canvas/Panel/Button");
    EXPECT_EQ(e.find("Canvas/Panel"), nullptr);  // inactive as authored
    auto* panel = e.find_any("Canvas/Panel");
    ASSERT_NE(panel, nullptr);
    auto* pp = panel->get_component<Probe>();
    EXPECT_EQ(pp->label, "from-prefab");
    EXPECT_EQ(pp->calls, 7);  // override merged by type
}

TEST_F(SceneFiles, AddedPrefabChildrenMayAskForTheirPlace) {
    write("prefabs/ui.json", R"({"name": "Canvas", "children": [{"name": "Screen"}, {"name": "Button"}]})");
    // The prefab brings Screen and Button. Pedal asks for place 0 and goes before them, Late asks
    // for nothing and is appended, and 99 lies past the end, so Far simply comes last.
    write("scenes/S.json", R"({"objects": [{"prefab": "ui", "children": [
        {"name": "Pedal", "sibling_index": 0}, {"name": "Late"}, {"name": "Far", "sibling_index": 99}]}]})");
    engine::Engine e(engine::EngineConfig{dir});
    auto errors = e.scenes().load_file_now(dir / "scenes/S.json");
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    std::vector<std::string> order;
    for (auto* c : e.find("Canvas")->transform().children()) order.push_back(c->object().name());
    EXPECT_EQ(order, (std::vector<std::string>{"Pedal", "Screen", "Button", "Late", "Far"}));
}

// One damaged input and the complaint it must cause. The name becomes the test's suffix, so it has
// to be unique and made of letters, digits and underscores.
struct BrokenCase {
    const char* name;
    const char* scene;
    const char* prefab_a;  // prefabs/a.json or null
    const char* prefab_b;  // prefabs/b.json or null
    const char* expected;  // substring of the first error's text
};

class BrokenScenes : public SceneFiles, public ::testing::WithParamInterface<BrokenCase> {};

// Loads a good scene first so that there is something to lose, then asks for the damaged one. The
// active name, the kept object and the object count must all stay as they were, and the first
// error must name the cause.
TEST_P(BrokenScenes, NeverHalfLoadAndNameWhatIsWrong) {
    const auto& c = GetParam();
    write("scenes/Good.json", R"({"objects": [{"name": "Kept", "components": [{"type": "Probe"}]}]})");
    write("scenes/Bad.json", c.scene);
    // Null leaves the file out. The folder is new for each case, so a prefab from another case
    // cannot be picked up by mistake.
    if (c.prefab_a) write("prefabs/a.json", c.prefab_a);
    if (c.prefab_b) write("prefabs/b.json", c.prefab_b);
    engine::Engine e(engine::EngineConfig{dir});
    e.scenes().set_build_list({"Good", "Bad"});
    ASSERT_TRUE(e.scenes().load_scene("Good"));
    e.frame(1.0 / 60);
    ASSERT_NE(e.find("Kept"), nullptr);
    // Objects left over from a partly built scene would change this total even while the look-ups
    // by name still succeed.
    const auto objects_before = e.object_count();
    // The request itself is accepted because the name is in the build list; what is wrong with the
    // file shows in last_errors after the frame.
    ASSERT_TRUE(e.scenes().load_scene("Bad"));
    e.frame(1.0 / 60);
    EXPECT_EQ(e.scenes().active_name(), "Good");
    EXPECT_NE(e.find("Kept"), nullptr);
    EXPECT_EQ(e.object_count(), objects_before);
    // An assert and not an expect, because the next check calls front() and needs at least one
    // error.
    ASSERT_FALSE(e.scenes().last_errors().empty());
    EXPECT_NE(e.scenes().last_errors().front().text().find(c.expected), std::string::npos)
        << e.scenes().last_errors().front().text();
    for (auto& err : e.scenes().last_errors())  // caught by the checks, not by the last-resort guard
        EXPECT_FALSE(err.message.starts_with(engine::scene_loader::kUnexpectedError)) << err.text();
}

// Expected texts run from the outside in: file, object path, then component and field, as in "A/B:
// Probe.other". The number rows each pass one limit: 1e400 does not fit a double, 1e39 fits a
// double but not a float, 4294967296 is 2^32 and would become 0 if cut to 32 bits, and
// 18446744073709551615 is 2^64 - 1 and would turn into -1. PrefabPathEscape points at the scene
// file the test has just written, so the refusal has to come from the name and not from a missing
// file.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenScenes,
    ::testing::Values(
        BrokenCase{"BadJson", R"({"objects": [ {"name": "A",, } ]})", nullptr, nullptr, "scenes/Bad.json: bad JSON"},
        BrokenCase{"UnknownType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", nullptr, nullptr,
                   "scenes/Bad.json: A: Nope: unknown component type"},
        BrokenCase{"UnknownField",
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"lable": 1}}]}]})",
                   nullptr, nullptr, "A: Probe.lable: unknown field"},
        BrokenCase{"WrongType",
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"calls": "x"}}]}]})",
                   nullptr, nullptr, "A: Probe.calls: expected int"},
        BrokenCase{"UnresolvedPath",
                   R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe",
                       "fields": {"other": "A/Missing"}}]}]}]})",
                   nullptr, nullptr, "A/B: Probe.other: unresolved reference \"A/Missing\""},
        BrokenCase{"PrefabLoop", R"({"objects": [{"prefab": "a"}]})", R"({"name": "A", "children": [{"prefab": "b"}]})",
                   R"({"name": "B", "children": [{"prefab": "a"}]})", "prefab loop through \"a\""},
        BrokenCase{"MissingPrefab", R"({"objects": [{"prefab": "ghost"}]})", nullptr, nullptr, "prefab \"ghost\""},
        BrokenCase{"PrefabPathEscape", R"({"objects": [{"prefab": "../scenes/Good"}]})", nullptr, nullptr,
                   "not a plain name"},
        BrokenCase{"DeepNesting",
                   "{\"objects\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                   "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]}",
                   nullptr, nullptr, "nested deeper"},
        BrokenCase{"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})", nullptr, nullptr,
                   "A: unknown key \"colour\""},
        // Well-formed JSON of the wrong shape: each once ended the game with a throw.
        BrokenCase{"NameAsNumber", R"({"objects": [{"name": 7}]})", nullptr, nullptr, "name: expected string"},
        BrokenCase{"DuplicatedKey", R"({"objects": [{"name": "a", "name": 7}]})", nullptr, nullptr,
                   "scenes/Bad.json: bad JSON: key \"name\" appears twice"},
        BrokenCase{"NumberBeyondDouble", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", nullptr, nullptr,
                   "number overflow"},
        BrokenCase{"NumberBeyondFloat", R"({"objects": [{"name": "A", "scale": [1, 1e39, 1]}]})", nullptr, nullptr,
                   "A: scale: element 1: number 1e+39 out of range"},
        BrokenCase{
            "IntegerBeyondInt",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"calls": 4294967296}}]}]})",
            nullptr, nullptr, "A: Probe.calls: integer 4294967296 out of range"},
        BrokenCase{"LayerBeyondInt", R"({"objects": [{"name": "A", "layer": 18446744073709551615}]})", nullptr, nullptr,
                   "A: layer: integer out of range"},
        BrokenCase{"PrefabNameAsNumber", R"({"objects": [{"prefab": 3}]})", nullptr, nullptr,
                   "\"prefab\" must be a string"},
        BrokenCase{"NameAsNumberInsidePrefab", R"({"objects": [{"prefab": "a"}]})", R"({"name": [1]})", nullptr,
                   "name: expected string"},
        BrokenCase{"PrefabComponentTypeAsNumber",
                   R"({"objects": [{"prefab": "a", "components": [{"type": "Probe"}]}]})",
                   R"({"name": "A", "components": [{"type": 1}]})", nullptr, "needs a string \"type\""},
        BrokenCase{"PrefabChildNameAsObject",
                   R"({"objects": [{"prefab": "a", "children": [{"name": "B", "active": false}]}]})",
                   R"({"name": "A", "children": [{"name": {"x": 1}}]})", nullptr, "A: name: expected string"},
        BrokenCase{"DamagedPrefabFile", R"({"objects": [{"prefab": "a"}]})", R"({"name": "A", "name": "B"})", nullptr,
                   "prefab \"a\": prefabs/a.json: bad JSON: key \"name\" appears twice"},
        BrokenCase{"ComponentsNotAList", R"({"objects": [{"name": "A", "components": {"type": "Probe"}}]})", nullptr,
                   nullptr, "A: components: expected an array"},
        BrokenCase{"EnabledAsString",
                   R"({"objects": [{"name": "A", "components": [{"type": "Probe", "enabled": "yes"}]}]})", nullptr,
                   nullptr, "A: Probe.enabled: expected bool"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFiles, HostileSceneNamesAreRefused) {
    write("scenes/Good.json", R"({"objects": []})");
    engine::Engine e(engine::EngineConfig{dir});
    e.scenes().set_build_list({"Good"});
    for (const char* name : {"../Good", "/etc/passwd", "Good/../Good", "scenes/Good", "", "Good\\..", "..", "Nope"}) {
        // Emptied for each name, so that a line from the previous refusal cannot satisfy the check
        // below.
        engine::clear_log();
        EXPECT_FALSE(e.scenes().load_scene(name)) << name;
        EXPECT_FALSE(engine::log_texts().empty());
    }
    EXPECT_FALSE(engine::scene_loader::is_plain_name("../x"));
    // Plain does not mean identifier-like: spaces, digits and parentheses are allowed.
    EXPECT_TRUE(engine::scene_loader::is_plain_name("AMBULANCE 06 (1)"));
}

// A parser that recursed once per bracket could run out of stack here. Exactly one error also
// shows that parsing stops at the limit and does not complain again for each open level.
TEST_F(SceneFiles, HundredThousandBracketsFailFast) {
    std::string text(100000, '[');
    std::vector<engine::LoadError> errors;
    EXPECT_FALSE(engine::scene_loader::parse_json_text(text, "x.json", errors));
    ASSERT_EQ(errors.size(), 1u);
}

TEST_F(SceneFiles, BackgroundLoadSwitchesOnTheMainThreadWhenReady) {
    write("scenes/A.json", R"({"objects": [{"name": "First"}]})");
    write("scenes/B.json", R"({"objects": [{"name": "Second"}]})");
    engine::Engine e(engine::EngineConfig{dir});
    e.scenes().set_build_list({"A", "B"});
    e.scenes().load_scene(0);
    e.frame(1.0 / 60);
    ASSERT_TRUE(e.scenes().load_scene_async(1));
    // How many frames the background work takes is not known, so the loop keeps running frames
    // until scene 1 is active. It gives up after 2000 rounds of at least 1 ms each, about two
    // seconds, and the checks below then fail instead of the test hanging.
    for (int i = 0; i < 2000 && e.scenes().active_index() != 1; ++i) {
        e.frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(e.scenes().active_name(), "B");
    EXPECT_NE(e.find("Second"), nullptr);
    EXPECT_EQ(e.find("First"), nullptr);
}

TEST_F(SceneFiles, KeptObjectsSurviveASceneSwitch) {
    // Local is the control: without it the test would also pass if a switch removed nothing at
    // all.
    write("scenes/A.json", R"({"objects": [{"name": "Keeper", "keep_across_loads": true}, {"name": "Local"}]})");
    write("scenes/B.json", R"({"objects": [{"name": "Other"}]})");
    engine::Engine e(engine::EngineConfig{dir});
    e.scenes().set_build_list({"A", "B"});
    e.scenes().load_scene("A");
    // Makes A's objects live before B is requested; otherwise there might be nothing to keep or to
    // remove.
    e.frame(1.0 / 60);
    e.scenes().load_scene("B");
    e.frame(1.0 / 60);
    EXPECT_NE(e.find("Keeper"), nullptr);
    EXPECT_EQ(e.find("Local"), nullptr);
    EXPECT_NE(e.find("Other"), nullptr);
}

}  // namespace
