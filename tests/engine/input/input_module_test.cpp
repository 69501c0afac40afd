/*
 * Feeds the input module raw key, pointer, pad and touch input and checks what game code reads
 * back as held, down and up states, axes, pedals and tilt. Key and pointer events sent between two
 * frames show after the next frame(), so those tests send, step and then ask. On-screen buttons
 * and script axis values answer without a step. The free functions such as axis() and key_held()
 * read the same module and give neutral answers when there is none.
 */
#include "engine/input/input_module.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/engine.h"
#include "engine/input/touch_button.h"

using namespace engine::input;

namespace {

struct InputWorld : ::testing::Test {
    engine::Engine e;
    InputModule& in = e.add_module<InputModule>();
    // Sixty calls make one second, which the tilt test counts on.
    void frame() { e.frame(1.0 / 60); }
};

TEST_F(InputWorld, KeyHeldDownAndUpFollowTheKeyboardFrameByFrame) {
    in.key_event(key::W, true);
    frame();
    EXPECT_TRUE(in.key_held(key::W));
    EXPECT_TRUE(in.key_down(key::W));
    // 119 is the character code of a lowercase w, asked here through the free function.
    EXPECT_TRUE(key_held(119));  // letters are their character codes
    frame();
    EXPECT_TRUE(in.key_held(key::W));
    EXPECT_FALSE(in.key_down(key::W));
    in.key_event(key::W, false);
    frame();
    EXPECT_FALSE(in.key_held(key::W));
    EXPECT_TRUE(in.key_up(key::W));
    frame();
    EXPECT_FALSE(in.key_up(key::W));
}

TEST_F(InputWorld, AKeyTappedBetweenTwoFramesIsHeldForOneFrame) {
    in.key_event(key::Space, true);
    // The release arrives before any frame has seen the press. Keeping just the latest state would
    // lose the tap, so the release has to wait one frame.
    in.key_event(key::Space, false);
    frame();
    EXPECT_TRUE(in.key_held(key::Space));
    EXPECT_TRUE(in.key_down(key::Space));
    frame();
    EXPECT_FALSE(in.key_held(key::Space));
    EXPECT_TRUE(in.key_up(key::Space));
}

TEST_F(InputWorld, AClickBetweenTwoFramesIsPressedThenReleased) {
    in.pointer_event(kMousePointer, 10, 20, PointerPhase::Down);
    in.pointer_event(kMousePointer, 10, 20, PointerPhase::Up);
    frame();
    // ASSERT stops the test on null, because the next lines dereference the pointer.
    ASSERT_NE(in.pointer(kMousePointer), nullptr);
    EXPECT_TRUE(in.pointer(kMousePointer)->pressed_this_frame);
    EXPECT_TRUE(in.pointer(kMousePointer)->held);
    frame();
    ASSERT_NE(in.pointer(kMousePointer), nullptr);
    EXPECT_TRUE(in.pointer(kMousePointer)->released_this_frame);
    frame();
    // A released pointer stays listed for one frame so its release can be read, and then it is
    // gone.
    EXPECT_EQ(in.pointer(kMousePointer), nullptr);
}

TEST_F(InputWorld, CancelAllDropsEveryHeldPointerWithoutARelease) {
    in.pointer_event(1, 10, 10, PointerPhase::Down);
    in.pointer_event(2, 50, 50, PointerPhase::Down);
    frame();
    EXPECT_EQ(in.pointers().size(), 2u);
    // A normal Up would leave the pointers listed for one more frame with released_this_frame set.
    // After a cancel the list is already empty at the next frame.
    in.pointer_cancel_all();
    frame();
    EXPECT_TRUE(in.pointers().empty());
}

// Which source wins an axis: the strongest one, whatever its kind.
TEST_F(InputWorld, AxesTakeTheStrongestSource) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        float stick_x, stick_y;  // SDL orientation: y down
        float override_h;
        // Empty means that no touch control feeds the axis, which is not the same as one feeding
        // 0.
        std::optional<float> touch_h;
        float want_h, want_v;
    };
    // Strength is size without sign, and sources are not added up: touch at -0.7 against a script
    // value of 0.3 gives -0.7, not -0.4. Opposite keys do cancel, so A and D together give 0.
    const Case cases[] = {
        {"nothing", {}, 0, 0, 0, {}, 0, 0},
        {"D key", {key::D}, 0, 0, 0, {}, 1, 0},
        {"left arrow", {key::Left}, 0, 0, 0, {}, -1, 0},
        {"A and D cancel", {key::A, key::D}, 0, 0, 0, {}, 0, 0},
        {"W climbs, Down arrow sinks", {key::W}, 0, 0, 0, {}, 0, 1},
        {"stick up is positive", {}, 0, -0.8f, 0, {}, 0, 0.8f},
        {"stick inside dead zone", {}, 0.1f, 0.1f, 0, {}, 0, 0},
        {"key beats half stick", {key::A}, 0.5f, 0, 0, {}, -1, 0},
        {"script value alone", {}, 0, 0, 0.3f, {}, 0.3f, 0},
        {"touch stronger than script", {}, 0, 0, 0.3f, -0.7f, -0.7f, 0},
        {"stick stronger than touch", {}, 0.9f, 0, 0, -0.4f, 0.9f, 0},
    };
    for (auto& c : cases) {
        // A new engine per row keeps held keys and overrides from leaking into the next. The
        // values are read through m because the fixture's own module exists as well.
        engine::Engine e2;
        auto& m = e2.add_module<InputModule>();
        m.gamepad_connected(0, true);
        for (int k : c.keys) m.key_event(k, true);
        m.gamepad_axis(0, pad::LeftX, c.stick_x);
        // The sign is flipped on the way to Vertical, so -0.8 reads as 0.8. Outside the dead zone
        // the size is kept as it is, while 0.1 counts as 0.
        m.gamepad_axis(0, pad::LeftY, c.stick_y);
        m.set_axis_override("Horizontal", c.override_h);
        auto& o = e2.create_object("touch");
        if (c.touch_h) m.set_virtual(o, {{}, {{"Horizontal", *c.touch_h}}, {}});
        e2.frame(1.0 / 60);
        EXPECT_FLOAT_EQ(m.axis("Horizontal"), c.want_h) << c.what;
        EXPECT_FLOAT_EQ(m.axis("Vertical"), c.want_v) << c.what;
    }
}

TEST_F(InputWorld, TheScriptAxisValueHoldsUntilChanged) {
    in.set_axis_override("Vertical", 1.0f);
    // Frames do not use up the script value; it stays until the next call.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FLOAT_EQ(axis("Vertical"), 1.0f);
    in.set_axis_override("Vertical", 7.0f);  // out of range: clamped
    EXPECT_FLOAT_EQ(axis("Vertical"), 1.0f);
    in.set_axis_override("Vertical", 0.0f);
    EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
}

TEST_F(InputWorld, GamepadButtonsEmulateKeysAndTriggersFeedPedals) {
    in.gamepad_connected(0, true);
    in.gamepad_button(0, pad::ButtonA, true);
    in.gamepad_axis(0, pad::TriggerRight, 0.6f);
    frame();
    EXPECT_TRUE(in.key_held(key::Space));
    EXPECT_TRUE(in.key_down(key::Space));
    // keyboard_held() sees real keys alone, so the Space held by the pad's A button does not show
    // here.
    EXPECT_FALSE(in.keyboard_held(key::Space));
    EXPECT_FLOAT_EQ(in.pedal("Throttle"), 0.6f);
    in.gamepad_connected(0, false);  // unplugged: everything it held lets go
    frame();
    EXPECT_FALSE(in.key_held(key::Space));
    EXPECT_FLOAT_EQ(in.pedal("Throttle"), 0.0f);
}

TEST_F(InputWorld, OnScreenKeysCountUntilReleasedDisabledOrDestroyed) {
    auto& a = e.create_object("A").add_component<TouchButton>();
    a.key_code = key::Q;
    auto& b = e.create_object("B").add_component<TouchButton>();
    b.key_code = key::E;
    frame();
    a.press(1);
    b.press(2);
    EXPECT_TRUE(in.key_down(key::Q));  // in the frame it was pressed ...
    frame();
    EXPECT_FALSE(in.key_down(key::Q));  // ... and not in the next
    EXPECT_TRUE(in.key_held(key::Q));
    EXPECT_TRUE(in.key_held(key::E));  // two at once

    a.press(3);  // a second finger on the same button
    // Finger 1 lifts while finger 3 still presses, so the key stays held. It goes up when the last
    // finger leaves, without waiting for a frame.
    a.release(1);
    EXPECT_TRUE(in.key_held(key::Q));
    a.release(3);
    EXPECT_FALSE(in.key_held(key::Q));
    EXPECT_TRUE(in.key_up(key::Q));

    // No release(2) follows: hiding the button has to let go of its key at once.
    b.object().set_active(false);  // hidden while held
    EXPECT_FALSE(in.key_held(key::E));

    auto& c = e.create_object("C").add_component<TouchButton>();
    c.key_code = key::C;
    c.press(4);
    EXPECT_TRUE(in.key_held(key::C));
    // Finger 4 is still down when the button is destroyed, and the key must not stay held after
    // it.
    e.destroy(c.object());
    frame();
    EXPECT_FALSE(in.key_held(key::C));
}

TEST_F(InputWorld, TouchButtonsFeedAxesAndPedalsWhileHeld) {
    auto& left = e.create_object("Left").add_component<TouchButton>();
    left.axis = "Horizontal";
    left.axis_value = -1;
    // No value is set for the pedal, and a held button then gives the full 1.0.
    auto& gas = e.create_object("Gas").add_component<TouchButton>();
    gas.pedal = "Throttle";
    left.press();
    gas.press();
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(in.pedal("Throttle"), 1.0f);
    left.release();
    gas.release();
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(in.pedal("Throttle"), 0.0f);
}

TEST_F(InputWorld, TiltComesFromTheDeviceElseTheEmulation) {
    // Keys lean the emulated device gradually and it levels again.
    in.key_event(key::Right, true);
    // One second of frames is enough to reach full lean. A single frame after the release lies
    // strictly between 0 and 1, which shows that levelling is gradual too.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_FLOAT_EQ(in.tilt(), 1.0f);
    in.key_event(key::Right, false);
    frame();
    EXPECT_GT(in.tilt(), 0.0f);
    EXPECT_LT(in.tilt(), 1.0f);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_FLOAT_EQ(in.tilt(), 0.0f);

    in.set_tilt_emulation(TiltEmulation::Mouse);
    in.set_screen_size({1000, 500});
    // The middle of the screen is x = 500, and 750 lies 250 to its right. That is half of the half
    // width, so the tilt is 0.5.
    in.pointer_event(kMousePointer, 750, 100, PointerPhase::Move);
    frame();
    EXPECT_FLOAT_EQ(in.tilt(), 0.5f);

    // The mouse still stands at 750, but a device reading now wins over the emulation and its x
    // becomes the tilt.
    in.set_accelerometer_source([] { return std::optional<glm::vec3>(glm::vec3(-0.25f, 0.1f, -0.9f)); });
    frame();
    EXPECT_FLOAT_EQ(in.tilt(), -0.25f);
    EXPECT_FLOAT_EQ(in.acceleration().z, -0.9f);

    // The override wins over the accelerometer, which would still give -0.25.
    in.set_tilt_override(0.8f);
    frame();
    EXPECT_FLOAT_EQ(in.tilt(), 0.8f);
}

TEST(InputWithoutModule, QueriesAnswerNeutral) {
    engine::Engine e;
    // When earlier tests ran in the same process, this also shows that their modules left with
    // their engines.
    EXPECT_EQ(input(), nullptr);
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.0f);
    EXPECT_FALSE(key_held(key::W));
    EXPECT_FALSE(key_down(key::W));
    // A control works without a module and simply feeds nothing.
    auto& b = e.create_object("B").add_component<TouchButton>();
    b.key_code = key::W;
    b.press();
    // held() comes from the button's own presses, so it is true although no module takes the key.
    EXPECT_TRUE(b.held());
    EXPECT_FALSE(key_held(key::W));
}

}  // namespace
