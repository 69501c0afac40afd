/*
 * Runs Animator components in small scenes written as JSON and checks the poses and states they
 * reach after a given time. Each scene is written to a file and read by the scene manager, so the
 * parsing of the fields and the playback are tested along one path, and loading problems come back
 * as a list of errors. Time advances in frames of 0.1 s, so the expected numbers can be worked out
 * by hand from the keys. The last test samples a track directly, without an engine.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"

namespace fs = std::filesystem;
using engine::anim::Animator;
using nlohmann::json;

namespace {

// Gives each test an engine whose content folder is a fresh temporary one holding only a scenes
// folder.
struct AnimScene : ::testing::Test {
    fs::path dir;
    std::unique_ptr<engine::Engine> e;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("velmora-anim-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        e = std::make_unique<engine::Engine>(engine::EngineConfig{dir});
    }
    void TearDown() override {
        e.reset();
        fs::remove_all(dir);
    }
    // Writes the objects as scene S and loads it at once; an empty list means there was nothing to
    // report. Repeated calls overwrite the same file. The stream is a temporary, so it is closed
    // before the loader opens the file.
    std::vector<engine::LoadError> load(const json& objects) {
        std::ofstream(dir / "scenes/S.json") << json{{"objects", objects}}.dump();
        return e->scenes().load_file_now(dir / "scenes/S.json");
    }
    // Whole frames of 0.1 s.
    void run(double seconds) {
        // Rounded rather than cut off, so a product just below a whole number does not lose a
        // frame.
        for (int i = 0, n = int(std::lround(seconds * 10)); i < n; ++i) e->frame(0.1);
    }
    // Read back in -180..180, as the door's keys are written.
    float door_yaw() {
        float y = e->find_any("Ambulance/Door")->transform().local_euler_angles().y;
        // Brings the angle into the half turn either side of zero: 320 becomes -40 and 280 becomes
        // -80.
        return std::remainder(y, 360.0f);
    }
};

// Doors open on "LDO" and close on "LDC", the way the pickup sequence drives them.
const json kDoor = json::parse(R"([{"name": "Ambulance", "components": [{"type": "Animator", "fields": {
    "parameters": {"LDO": false, "LDC": false},
    "default_state": "Shut",
    "states": [
      {"name": "Shut"},
      {"name": "Open", "when": {"LDO": true}, "clip": {"duration": 1,
        "tracks": [{"path": "Door", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, -80, 0]]]}]}},
      {"name": "Close", "when": {"LDC": true}, "clip": {"duration": 1,
        "tracks": [{"path": "Door", "property": "rotation", "keys": [[0, [0, -80, 0]], [1, [0, 0, 0]]]}]}}
    ]}}],
  "children": [{"name": "Door"}]}])");

TEST_F(AnimScene, DoorsOpenAndCloseOnTheirParameters) {
    auto errors = load(kDoor);
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    auto* a = e->find("Ambulance")->get_component<Animator>();
    ASSERT_NE(a, nullptr);
    run(1);
    EXPECT_EQ(a->current_state(), "Shut");
    EXPECT_NEAR(door_yaw(), 0, 1e-3);

    a->set_bool("LDO", true);
    a->set_bool("LDC", false);
    // Five frames give half of the one-second clip, -40 of -80 degrees. The frame that notices the
    // parameter already moves the clip; otherwise the door would be a frame behind.
    run(0.5);
    EXPECT_EQ(a->current_state(), "Open");
    EXPECT_NEAR(door_yaw(), -40, 1e-3);
    run(2);
    EXPECT_NEAR(door_yaw(), -80, 1e-3);  // held open at the end

    a->set_bool("LDO", false);  // neither set: it stays where it is
    run(0.5);
    EXPECT_EQ(a->current_state(), "Open");
    EXPECT_NEAR(door_yaw(), -80, 1e-3);

    a->set_bool("LDC", true);
    // Closing runs from -80 to 0, so after 0.3 s the door is at -80 + 0.3 * 80 = -56.
    run(0.3);
    EXPECT_EQ(a->current_state(), "Close");
    EXPECT_NEAR(door_yaw(), -56, 1e-3);
    run(1);
    EXPECT_NEAR(door_yaw(), 0, 1e-3);
}

// The clip turns the door by 80 degrees a second, so the yaw tells how much clip time has passed:
// -16 is 0.2 s, -32 is 0.4 s and -48 is 0.6 s.
TEST_F(AnimScene, ADisabledAnimatorIsFrozenAndScaledTimeDrivesIt) {
    ASSERT_TRUE(load(kDoor).empty());
    auto* a = e->find("Ambulance")->get_component<Animator>();
    a->set_bool("LDO", true);
    run(0.2);
    a->set_enabled(false);
    run(1);
    EXPECT_NEAR(door_yaw(), -16, 1e-3);
    a->set_enabled(true);  // goes on from where it stopped
    run(0.2);
    EXPECT_NEAR(door_yaw(), -32, 1e-3);
    e->set_time_scale(0);  // a pause screen
    run(1);
    EXPECT_NEAR(door_yaw(), -32, 1e-3);
    e->set_time_scale(0.5f);
    // At half speed, 0.4 s of frames add only 0.2 s to the clip: from -32 to -48.
    run(0.4);
    EXPECT_NEAR(door_yaw(), -48, 1e-3);
}

TEST_F(AnimScene, AFlightPathPlaysOnceThenHandsOverToALoopingHover) {
    // With no default_state the first state listed plays, and with no duration the path ends at
    // its last key, 4 s.
    auto errors = load(json::parse(R"([{"name": "Heli", "components": [{"type": "Animator", "fields": {
        "states": [
          {"name": "Arrive", "clip": {"tracks": [
             {"property": "position", "keys": [[0, [0, 50, -100]], [2, [0, 20, -20]], [4, [0, 5, 0]]]},
             {"property": "rotation", "ease": "smooth", "keys": [[0, [0, 0, 0]], [4, [0, 90, 0]]]}]},
           "next": "Hover"},
          {"name": "Hover", "clip": {"duration": 2, "loop": true, "tracks": [
             {"property": "position", "keys": [[0, [0, 5, 0]], [1, [0, 5.5, 0]], [2, [0, 5, 0]]]}]}}
        ]}}]}])"));
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    auto* heli = e->find("Heli");
    auto* a = heli->get_component<Animator>();
    // Half way between the keys at 0 and 2 s: y is (50 + 20) / 2 = 35 and z is (-100 - 20) / 2 =
    // -60.
    run(1);
    EXPECT_NEAR(heli->transform().local_position().y, 35, 1e-3);
    EXPECT_NEAR(heli->transform().local_position().z, -60, 1e-3);
    run(1);
    EXPECT_NEAR(heli->transform().local_euler_angles().y, 45, 1e-2);  // smooth ease: half way at half time
    // 4.5 s in all, so the hover is 0.5 s in, half way from 5 to 5.5. Starting the hover at zero
    // on the changeover without the remainder would give a lower height.
    run(2.5);  // the time past the path's end runs on in the hover
    EXPECT_EQ(a->current_state(), "Hover");
    EXPECT_NEAR(heli->transform().local_position().y, 5.25, 1e-3);
    run(2);  // looped once: same point of the cycle
    EXPECT_NEAR(heli->transform().local_position().y, 5.25, 1e-3);
    EXPECT_EQ(a->current_state(), "Hover");
}

TEST_F(AnimScene, APulsingMarkerAndBlinkingChild) {
    // A single number as a scale key applies to all three axes, which is why x and z can both be
    // checked below.
    auto errors = load(json::parse(R"([{"name": "Marker", "components": [{"type": "Animator", "fields": {
        "states": [{"name": "Pulse", "clip": {"duration": 1, "loop": true, "tracks": [
            {"property": "scale", "keys": [[0, 1], [0.5, 1.4], [1, 1]]},
            {"path": "Glow", "property": "active", "keys": [[0, true], [0.5, false]]}]}}]}}],
        "children": [{"name": "Glow"}]}])"));
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    auto* m = e->find("Marker");
    // 0.3 s is three fifths of the way to the key at 0.5: 1 + 0.6 * 0.4 = 1.24.
    run(0.3);
    EXPECT_NEAR(m->transform().local_scale().x, 1.24f, 1e-4);
    EXPECT_TRUE(e->find_any("Marker/Glow")->active_self());
    // Now at 0.8 s, three fifths of the way back: 1.4 - 0.6 * 0.4 = 1.16. The active track does
    // not blend; it holds false from 0.5 s to the end of the cycle. find_any still returns Glow
    // while it is switched off.
    run(0.5);
    EXPECT_NEAR(m->transform().local_scale().z, 1.16f, 1e-4);
    EXPECT_FALSE(e->find_any("Marker/Glow")->active_self());
    run(0.4);  // 1.2 s: into the second cycle
    EXPECT_TRUE(e->find_any("Marker/Glow")->active_self());
}

TEST_F(AnimScene, AStateLeftThroughNextIsNotReplayedWhileItsConditionHolds) {
    auto errors = load(json::parse(R"([{"name": "Lever", "components": [{"type": "Animator", "fields": {
        "parameters": {"D": false},
        "states": [
          {"name": "Idle"},
          {"name": "Flip", "when": {"D": true}, "next": "Idle",
           "clip": {"tracks": [{"property": "position", "keys": [[0, 0], [1, 1]]}]}}]}}]}])"));
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    auto* lever = e->find("Lever");
    auto* a = lever->get_component<Animator>();
    a->set_bool("D", true);
    // Flip takes 1 s and hands over to Idle, which must then last although D is still true. Idle
    // has no clip, so the lever stays where Flip left it.
    run(2);
    EXPECT_EQ(a->current_state(), "Idle");
    EXPECT_NEAR(lever->transform().local_position().x, 1, 1e-4);
    a->set_bool("D", false);
    // One frame with D false, so that the animator sees the condition end before it is met again.
    run(0.1);
    a->set_bool("D", true);  // set again: plays again
    run(0.5);
    EXPECT_EQ(a->current_state(), "Flip");
}

TEST_F(AnimScene, BrokenAnimatorFieldsAreRejectedNamingThePlace) {
    struct Case {
        const char* states;
        const char* want;
    };
    // Places are written as a path into the fields with indexes from 0, down to the track and key,
    // so states[0] is the first state.
    const Case cases[] = {
        {R"({"name": "A"})", "expected an array of states"},
        {R"([{"clip": {}}])", "states[0].name: expected a non-empty string"},
        {R"([{"name": "A"}, {"name": "A"}])", "states[1]: a second state named \"A\""},
        {R"([{"name": "A", "clip": {"tracks": [{"property": "rotaton", "keys": [[0, 0]]}]}}])",
         "states[0].clip.tracks[0].property: unknown property \"rotaton\""},
        {R"([{"name": "A", "clip": {"tracks": [{"property": "scale", "keys": [[1, 1], [0.5, 2]]}]}}])",
         "states[0].clip.tracks[0].keys[1]: times must not decrease"},
        {R"([{"name": "A", "clip": {"tracks": [{"property": "position", "keys": [[0, [1, 2]]]}]}}])",
         "states[0].clip.tracks[0].keys[0]: expected a number or an array of 3 numbers"},
        {R"([{"name": "A", "when": {"LDO": 1}}])", "states[0].when.LDO: expected true or false"},
        {R"([{"name": "A", "next": "B"}])", "states[0].next: no state named \"B\""},
        {R"([{"name": "A", "clip": {"loop": true, "speed": 2}}])", "states[0].clip.unknown key \"speed\""},
    };
    for (auto& c : cases) {
        // The outer braces make an array holding one object, the form load expects; the broken
        // states go in as the only field of its Animator.
        json obj = {{{"name", "Thing"},
                     {"components", {{{"type", "Animator"}, {"fields", {{"states", json::parse(c.states)}}}}}}}};
        auto errors = load(obj);
        ASSERT_FALSE(errors.empty()) << c.states;
        // Only the first error is compared. It must contain the place and also name the component
        // type, since a scene can hold many kinds.
        EXPECT_NE(errors.front().text().find(c.want), std::string::npos) << errors.front().text();
        EXPECT_NE(errors.front().text().find("Animator"), std::string::npos) << errors.front().text();
    }
}

TEST(AnimTrack, SamplingBetweenAndBeyondKeys) {
    using namespace engine::anim;
    Track t;
    // The first key is at 1, not 0, so that sampling at 0 falls before all keys. Outside the keys
    // the nearest value holds: 0 before, 10 after.
    t.keys = {{1, glm::vec3(0)}, {3, glm::vec3(10)}};
    struct Case {
        Ease ease;
        float at, want;
    };
    // Step keeps the old value until the next key is reached, so 2.9 still gives 0 and 3 gives 10.
    // Smooth follows 3t² - 2t³: at 1.5, t is 0.25, which gives 0.15625 and so 1.5625 of 10.
    const Case cases[] = {
        {Ease::Linear, 0, 0}, {Ease::Linear, 2, 5},          {Ease::Linear, 9, 10}, {Ease::Step, 2.9f, 0},
        {Ease::Step, 3, 10},  {Ease::Smooth, 1.5f, 1.5625f}, {Ease::Smooth, 2, 5},
    };
    for (auto& c : cases) {
        t.ease = c.ease;
        EXPECT_NEAR(sample(t, c.at).y, c.want, 1e-4) << int(c.ease) << " at " << c.at;
    }
}

}  // namespace
