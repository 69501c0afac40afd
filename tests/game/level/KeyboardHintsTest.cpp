// Key letters on the on-screen pads: shown once a keyboard is used, hidden
// again by a touch, never by the mouse.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_module.h"
#include "engine/ui/text.h"
#include "game/level/KeyboardHints.h"
#include "tests/game/game_test_world.h"

namespace {

using engine::input::PointerPhase;

class Hints : public ::testing::Test {
protected:
    std::filesystem::path content = game_test::make_scratch_content("hints", {});
    std::unique_ptr<engine::Engine> e = game_test::make_game_engine(content);
    engine::input::InputModule& in = *e->module<engine::input::InputModule>();
    engine::SceneObject& pads = e->create_object("FlightButtons");
    engine::SceneObject& forward = e->create_object("Forward", &pads);
    engine::SceneObject& deep = e->create_object("Inner", &forward);
    engine::SceneObject& hint_a = e->create_object("KeyHint", &forward);
    engine::SceneObject& hint_b = e->create_object("KeyHint", &deep);
    engine::SceneObject& other = e->create_object("KeyHint");  // not below the pads
    game::KeyboardHints& hints = pads.add_component<game::KeyboardHints>();

    Hints() {
        hints.keys = {119, 115};
        frame();
    }
    ~Hints() override {
        e.reset();
        std::filesystem::remove_all(content);
    }
    void frame() { e->frame(1.0 / 60); }
    bool shown() { return hint_a.active_self() && hint_b.active_self(); }
    bool hidden() { return !hint_a.active_self() && !hint_b.active_self(); }
};

TEST_F(Hints, AKeyOfThePadsShowsEveryLetterBelowAndATouchHidesThem) {
    EXPECT_TRUE(hidden());
    EXPECT_TRUE(other.active_self()) << "letters elsewhere are not ours";
    in.key_event(97, true);  // not one of the pads' keys
    frame();
    EXPECT_TRUE(hidden());
    in.key_event(97, false);
    in.key_event(115, true);
    frame();
    EXPECT_TRUE(shown());
    in.key_event(115, false);
    frame();
    EXPECT_TRUE(shown()) << "letting go keeps them";

    in.pointer_event(engine::input::kMousePointer, 100, 100, PointerPhase::Down);
    frame();
    EXPECT_TRUE(shown()) << "a mouse click is a keyboard player's";
    in.pointer_event(engine::input::kMousePointer, 100, 100, PointerPhase::Up);
    in.pointer_event(3, 200, 200, PointerPhase::Down);
    frame();
    EXPECT_TRUE(hidden());
}

// After the player moves "forward" from W to I, the pads show I and I is what
// reveals them; W, now free, does not.
TEST_F(Hints, LettersAndTheKeysThatRevealThemFollowTheRemap) {
    auto& wa = hint_a.add_component<engine::ui::Text>();
    wa.text = "W";
    auto& sb = hint_b.add_component<engine::ui::Text>();
    sb.text = "s";
    // The letters are read when the pads start: start them afresh.
    hints.start();
    ASSERT_TRUE(in.action_map().bind_key("heli.forward", 105).ok);
    in.key_event(119, true);
    frame();
    EXPECT_TRUE(hidden()) << "W drives nothing any more";
    in.key_event(119, false);
    in.key_event(105, true);
    frame();
    EXPECT_TRUE(shown());
    EXPECT_EQ(wa.text, "I");
    EXPECT_EQ(sb.text, "S") << "an unchanged key keeps its letter";
}

}  // namespace
