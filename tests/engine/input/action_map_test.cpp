/*
 * Checks how actions are bound to keys and pad buttons, first on a bare ActionMap and then through
 * a running InputModule. The map tests start from the default bindings, change some, and look at
 * the returned result and the bindings left behind. The MappedInput tests send raw key and pad
 * events, step a frame, then query by the game's own key code, which the map translates to
 * whatever the player bound.
 */
#include "engine/input/action_map.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/input/key_codes.h"

using namespace engine::input;

namespace {

TEST(ActionMap, RebindingAKeyHeldByAnotherActionOfTheGroupSwapsTheTwo) {
    ActionMap m;
    auto r = m.bind_key("heli.forward", key::Q);
    ASSERT_TRUE(r.ok);
    // By default forward holds W and turn_left holds Q. The two trade keys, so neither action is
    // left without one.
    EXPECT_EQ(r.swapped_with, "heli.turn_left");
    EXPECT_EQ(m.find("heli.forward")->key, key::Q);
    EXPECT_EQ(m.find("heli.turn_left")->key, key::W);
    // A free key clashes with nothing.
    r = m.bind_key("heli.back", key::K);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.swapped_with, "");
}

TEST(ActionMap, ClashesStayInsideTheVehicleButGeneralActionsClashEverywhere) {
    struct Case {
        const char* action;
        int key;
        const char* swapped;
    };
    const Case cases[] = {
        {"amb.accelerate", key::Q, ""},                 // Q is only the helicopter's
        {"heli.forward", key::Space, "heli.speed_up"},  // same group
        {"amb.brake", key::Escape, "general.pause"},    // pause works in both
        {"general.pause", key::W, "heli.forward"},      // the first holder gives it up
    };
    for (const auto& c : cases) {
        // A fresh map per row, since a swap made by one row would change who holds Q, W or Space
        // in the next.
        ActionMap m;
        auto r = m.bind_key(c.action, c.key);
        EXPECT_TRUE(r.ok) << c.action;
        EXPECT_EQ(r.swapped_with, c.swapped) << c.action;
    }
}

TEST(ActionMap, UnknownActionsAndBadValuesAreRefusedAndChangeNothing) {
    ActionMap m;
    EXPECT_FALSE(m.bind_key("heli.warp", key::K).ok);
    EXPECT_FALSE(m.bind_key("heli.forward", 0).ok);
    // Buttons run from 0 to ButtonCount - 1 and -1 means none, so ButtonCount and -2 are the
    // nearest refused values on either side.
    EXPECT_FALSE(m.bind_button("heli.forward", pad::ButtonCount).ok);
    EXPECT_FALSE(m.bind_button("heli.forward", -2).ok);
    EXPECT_TRUE(m.is_default());
}

TEST(ActionMap, ButtonsSwapAndCanBeClearedAndDefaultsComeBack) {
    ActionMap m;
    auto r = m.bind_button("heli.turn_left", pad::RightShoulder);
    EXPECT_EQ(r.swapped_with, "heli.turn_right");
    EXPECT_EQ(m.find("heli.turn_right")->button, pad::LeftShoulder);
    EXPECT_TRUE(m.bind_button("heli.music", -1).ok);
    m.bind_key("amb.handbrake", key::H);
    EXPECT_FALSE(m.is_default());
    m.restore_defaults();
    EXPECT_TRUE(m.is_default());
    EXPECT_EQ(m.find("amb.handbrake")->key, key::Space);
}

TEST(ActionMap, EveryGroupStartsWithoutAClash) {
    ActionMap m;
    for (auto& a : m.bindings())
        for (auto& b : m.bindings()) {
            // Compared by address: both loops take references to the same elements.
            if (&a == &b) continue;
            // Helicopter and ambulance actions may share a key, as both use Space by default. Two
            // bindings can only clash within one group or when either is General.
            const bool shared = a.info->group == b.info->group || a.info->group == ActionGroup::General ||
                                b.info->group == ActionGroup::General;
            if (!shared) continue;
            EXPECT_NE(a.key, b.key) << a.info->id << " / " << b.info->id;
            // A negative button means none, and two actions without a button do not clash.
            if (a.button >= 0) {
                EXPECT_NE(a.button, b.button) << a.info->id << " / " << b.info->id;
            }
        }
}

// The module reference is initialised from e, so e has to stay declared first.
struct MappedInput : ::testing::Test {
    engine::Engine e;
    InputModule& in = e.add_module<InputModule>();
    void frame() { e.frame(1.0 / 60); }
};

TEST_F(MappedInput, TheGameAsksForItsKeyCodeAndTheMapAnswersWithThePlayersKey) {
    in.set_action_group(ActionGroup::Helicopter);
    in.action_map().bind_key("heli.forward", key::I);
    in.key_event(key::I, true);
    frame();
    EXPECT_TRUE(in.key_held(key::W));
    EXPECT_TRUE(in.key_down(key::W));
    in.key_event(key::I, false);
    in.key_event(key::W, true);
    frame();
    EXPECT_FALSE(in.key_held(key::W)) << "the old key no longer flies forward";
    EXPECT_TRUE(in.key_up(key::W));
}

TEST_F(MappedInput, TheSameKeyCodeFollowsTheActiveVehicle) {
    in.action_map().bind_key("amb.accelerate", key::Up);
    in.key_event(key::Up, true);
    frame();
    // No frame is stepped after the switch: the Up key already held answers as W at once, and
    // stops doing so when the helicopter takes over.
    in.set_action_group(ActionGroup::Ambulance);
    EXPECT_TRUE(in.key_held(key::W));
    EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.0f);
    in.set_action_group(ActionGroup::Helicopter);
    EXPECT_FALSE(in.key_held(key::W));
    EXPECT_TRUE(in.key_held(key::Up));
}

TEST_F(MappedInput, GamepadButtonsHoldTheirActionsCodeAndReportPresses) {
    in.set_action_group(ActionGroup::Helicopter);
    in.action_map().bind_button("heli.forward", pad::ButtonX);  // X gave up throttle-down
    in.gamepad_connected(0, true);
    in.gamepad_button(0, pad::ButtonX, true);
    frame();
    EXPECT_TRUE(in.key_held(key::W));
    EXPECT_FALSE(in.key_held(key::F));
    EXPECT_TRUE(in.gamepad_button_down(pad::ButtonX));
    EXPECT_EQ(in.gamepad_buttons_pressed(), std::vector<int>{pad::ButtonX});
    // No new event arrives, so the press report ends after its one frame while the hold goes on.
    frame();
    EXPECT_FALSE(in.gamepad_button_down(pad::ButtonX));
    EXPECT_TRUE(in.key_held(key::W));
    // Unplugged mid-press: the action lets go.
    in.gamepad_connected(0, false);
    frame();
    EXPECT_FALSE(in.key_held(key::W));
    EXPECT_TRUE(in.key_up(key::W));
}

}  // namespace
