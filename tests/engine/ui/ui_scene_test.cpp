/*
 * Writes scene files into a temporary folder and loads them through the engine's scene manager,
 * then checks the objects that come out. SetUp creates the folder, the HUD file and an engine with
 * input and UI, and empties the shared journal; TearDown undoes this in reverse. One test loads
 * the HUD and follows it from layout through presses to the bound callbacks. The other loads a
 * file with a malformed field and expects the error to say where it is.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/touch_button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_script.h"
#include "tests/engine/ui/ui_fixture.h"

namespace fs = std::filesystem;
using namespace engine::ui;
using ui_test::Receiver;

namespace {

// A HUD as a level file writes it: every UI field goes through the scene loader.
const char* kHud = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"match": 1}}, {"type": "RectTransform"}],
   "children": [
    {"name": "Pause", "components": [
       {"type": "RectTransform", "fields": {"anchor_min": [1, 1], "anchor_max": [1, 1], "pivot": [1, 1],
                                            "anchored_position": [-20, -20], "size_delta": [80, 80]}},
       {"type": "Image", "fields": {"color": [1, 0.5, 0, 1], "sprite": "pause"}},
       {"type": "UiTestReceiver"},
       {"type": "Button", "fields": {"onClick": [{"target": "Canvas/Pause", "component": "UiTestReceiver",
                                                  "method": "Clicked"}]}}]},
    {"name": "Throttle", "components": [
       {"type": "RectTransform", "fields": {"anchor_min": [0, 0], "anchor_max": [0, 0], "pivot": [0, 0],
                                            "anchored_position": [40, 40], "size_delta": [60, 300]}},
       {"type": "Image"},
       {"type": "UiTestReceiver"},
       {"type": "Slider", "fields": {"direction": 2, "min_value": 0, "max_value": 1.4, "value": 0,
                                     "onValueChanged": [{"target": "Canvas/Throttle", "component": "UiTestReceiver",
                                                         "method": "Value"}]}}]},
    {"name": "Up", "components": [
       {"type": "RectTransform", "fields": {"anchored_position": [0, -200], "size_delta": [100, 100]}},
       {"type": "Image", "fields": {"raycast_target": true}},
       {"type": "TouchButton", "fields": {"key_code": 32}}]},
    {"name": "Timer", "components": [
       {"type": "RectTransform", "fields": {"anchor_min": [0.5, 1], "anchor_max": [0.5, 1], "pivot": [0.5, 1]}},
       {"type": "Text", "fields": {"text": "01:35", "font_size": 40, "alignment": 4}}]}
  ]}
]})";

struct HudScene : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("velmora-hud-" + std::to_string(::getpid()));
    // Null until SetUp has made the folder that the engine is configured with.
    std::unique_ptr<engine::Engine> e;
    void SetUp() override {
        fs::create_directories(dir / "scenes");
        // The stream is a temporary, so the file is written out and closed by the end of this
        // statement.
        std::ofstream(dir / "scenes/Hud.json") << kHud;
        e = std::make_unique<engine::Engine>(engine::EngineConfig{dir});
        e->add_module<engine::input::InputModule>();
        // The HUD's canvas has match 1 and scales by height: 1080 / 720 = 1.5.
        e->add_module<UiModule>().set_screen_size({1920, 1080});
        Receiver::journal().clear();
    }
    void TearDown() override {
        // The engine goes first, while the folder it was given still exists.
        e.reset();
        fs::remove_all(dir);
    }
};

TEST_F(HudScene, AHudFromAFileLaysOutAndTakesPresses) {
    auto errors = e->scenes().load_file_now(dir / "scenes/Hud.json");
    // Stops the test here on failure, since the lookups below are dereferenced unchecked. The
    // message is built only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(errors.empty()) << errors.front().text();
    e->frame(1.0 / 60);

    auto* pause = e->find("Canvas/Pause");
    auto r = pause->get_component<RectTransform>()->screen_rect();
    // Anchor and pivot are both the top right corner: the margin of 20 becomes 30 and the width of
    // 80 becomes 120, so the left edge is at 1770.
    EXPECT_NEAR(r.x, 1920 - 30 - 120, 0.01f);  // scale 1.5 at 1080 lines
    EXPECT_NEAR(r.y, 30, 0.01f);
    EXPECT_EQ(pause->get_component<Image>()->sprite, "pause");
    // The file gives enums as numbers: 4 for this alignment, 2 for the throttle's direction.
    EXPECT_EQ(e->find("Canvas/Timer")->get_component<Text>()->alignment, TextAlignment::MiddleCenter);

    auto* in = e->module<engine::input::InputModule>();
    in->pointer_event(1, r.x + 10, r.y + 10, engine::input::PointerPhase::Down);
    // "Up" is 200 units below the centre, which is 300 pixels at this scale: 540 + 300 = 840.
    in->pointer_event(2, 960, 360 * 1.5f + 300, engine::input::PointerPhase::Down);  // on "Up"
    e->frame(1.0 / 60);
    EXPECT_TRUE(engine::input::key_held(32));
    // Finger 1 lifts on the button it pressed, which completes the click. Finger 2 stays down on
    // "Up", which has no receiver and so adds nothing to the journal.
    in->pointer_event(1, r.x + 10, r.y + 10, engine::input::PointerPhase::Up);
    e->frame(1.0 / 60);
    EXPECT_EQ(Receiver::journal(), std::vector<std::string>{"Pause:click"});

    // The vertical throttle, as the headless script drives it.
    EXPECT_TRUE(set_slider(*e, "Canvas/Throttle", 1.0f));
    auto* s = e->find("Canvas/Throttle")->get_component<Slider>();
    EXPECT_EQ(s->direction, SliderDirection::BottomToTop);
    EXPECT_FLOAT_EQ(s->value, 1.0f);
    // The file binds only onValueChanged, so no begin or end line follows the value.
    EXPECT_EQ(Receiver::journal().back(), "Throttle:value 1");
}

TEST_F(HudScene, AWrongFieldTypeIsReportedWithItsPlace) {
    // size_delta takes two numbers and gets one here.
    std::ofstream(dir / "scenes/Bad.json") << R"({"objects": [{"name": "Canvas", "components": [
        {"type": "Canvas"}, {"type": "RectTransform", "fields": {"size_delta": [10]}}]}]})";
    auto errors = e->scenes().load_file_now(dir / "scenes/Bad.json");
    // Has to stop the test when the list is empty, because front() is read next.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().text().find("RectTransform.size_delta"), std::string::npos) << errors.front().text();
}

}  // namespace
