/*
 * Checks on-screen controls that feed the same key and axis state a game reads: buttons that hold
 * a key, a stick and a steering wheel. Each test sends pointer events under a finger id, runs a
 * frame so the control takes them in, then asks key_held() or axis() for the result. A control
 * follows the finger that pressed it, so a finger may leave the control's rectangle and two
 * controls can be held at once.
 */
#include "engine/input/steering_wheel.h"
#include "engine/input/touch_button.h"
#include "engine/input/touch_stick.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine::input;
using ui_test::UiWorld;

namespace {

// Two 100 x 100 buttons, 300 to the left and right of the centre, so a finger at x 0 is off both.
struct Controls : UiWorld {
    TouchButton& gas = touch("Gas", {-300, 0}, key::W);
    TouchButton& brake = touch("Brake", {300, 0}, key::S);

    TouchButton& touch(const char* name, glm::vec2 pos, int code) {
        auto& t = box(name, nullptr, pos, {100, 100}).add_component<TouchButton>();
        t.key_code = code;
        return t;
    }
};

TEST_F(Controls, AHeldButtonHoldsItsKeyUntilReleasedEvenOffTheButton) {
    press(1, screen({-300, 0}));
    frame();
    EXPECT_TRUE(key_held(key::W));
    EXPECT_NE(gas.object().get_component<engine::ui::Image>()->tint, glm::vec4(1.0f));  // shows it is held
    move(1, screen({0, 300}));                                                          // slid off the button
    frame();
    EXPECT_TRUE(key_held(key::W));
    release(1, screen({0, 300}));
    frame();
    EXPECT_FALSE(key_held(key::W));
}

TEST_F(Controls, ThePointerLeavingTheWindowReleasesEverything) {
    press(1, screen({-300, 0}));
    press(2, screen({300, 0}));
    frame();
    EXPECT_TRUE(key_held(key::W));
    EXPECT_TRUE(key_held(key::S));
    // Ends both touches in one call, with no Up event for either finger.
    in.pointer_cancel_all();
    frame();
    EXPECT_FALSE(key_held(key::W));
    EXPECT_FALSE(key_held(key::S));
}

TEST_F(Controls, TwoControlsHeldAtOnceReleaseIndependently) {
    press(1, screen({-300, 0}));
    frame();
    press(2, screen({300, 0}));
    frame();
    EXPECT_TRUE(key_held(key::W));
    EXPECT_TRUE(key_held(key::S));
    release(1, screen({-300, 0}));
    frame();
    EXPECT_FALSE(key_held(key::W));
    EXPECT_TRUE(key_held(key::S));
    brake.object().set_active(false);  // the scheme's panel was hidden under the finger
    frame();
    EXPECT_FALSE(key_held(key::S));
    // The finger lifts only after its button was hidden; the button must still read as not held.
    release(2, screen({300, 0}));
    frame();
    EXPECT_FALSE(brake.held());
}

TEST_F(UiWorld, TheStickDrivesBothAxesAndItsKnob) {
    auto& base = box("Stick", nullptr, {0, 0}, {200, 200});
    auto& knob = box("Knob", &base, {0, 0}, {60, 60});
    auto& stick = base.add_component<TouchStick>();
    stick.knob.reset(&knob);
    press(1, {640, 360});
    frame();
    move(1, {640, 310});  // 50 up of a 100 reach
    frame();
    EXPECT_NEAR(axis("Vertical"), 0.5f, 1e-5);
    EXPECT_NEAR(axis("Horizontal"), 0.0f, 1e-5);
    move(1, {1000, 360});  // far right: full deflection, no more
    frame();
    EXPECT_NEAR(axis("Horizontal"), 1.0f, 1e-5);
    // The knob stops at the reach of 100 too: 640 + 100 = 740, though the finger is at 1000.
    EXPECT_NEAR(knob.get_component<engine::ui::RectTransform>()->screen_pivot().x, 740, 0.01f);
    release(1, {1000, 360});
    frame();
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.0f);
    EXPECT_NEAR(knob.get_component<engine::ui::RectTransform>()->screen_pivot().x, 640, 0.01f);

    // A fixed stick deflects where it is touched; a floating one from the touch.
    press(1, {700, 360});
    frame();
    // 60 right of the centre, divided by the reach of 100.
    EXPECT_NEAR(axis("Horizontal"), 0.6f, 1e-5);
    release(1, {700, 360});
    frame();
    // Now the point of the press counts as zero: 700 gives 0, and sliding to 650 gives -50 / 100 =
    // -0.5.
    stick.from_centre = false;
    press(1, {700, 360});
    frame();
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0.0f);
    move(1, {650, 360});
    frame();
    EXPECT_NEAR(axis("Horizontal"), -0.5f, 1e-5);
}

TEST_F(UiWorld, TheWheelTurnsWithTheFingerAndSpringsBack) {
    auto& w = box("Wheel", nullptr, {0, 0}, {200, 200}).add_component<SteeringWheel>();
    // The axis is the angle divided by this limit, so 90 degrees gives 0.5.
    w.max_angle = 180;
    w.return_speed = 360;
    press(1, {720, 360});  // right of the centre
    frame();
    move(1, {640, 440});  // a quarter turn clockwise: below the centre
    frame();
    EXPECT_NEAR(w.angle(), 90, 1e-3);
    EXPECT_NEAR(axis("Horizontal"), 0.5f, 1e-5);
    // The finger goes round in quarter turns, because a half turn in one move would look the same
    // in both directions.
    move(1, {560, 360});
    frame();
    move(1, {640, 280});
    frame();
    move(1, {720, 359});  // all the way round: clamped at full lock
    frame();
    EXPECT_NEAR(w.angle(), 180, 1e-3);
    EXPECT_NEAR(axis("Horizontal"), 1.0f, 1e-5);
    release(1, {720, 359});
    frame();
    // 360 deg/s is 6 degrees a frame, so 15 frames take 180 down to 90. The tolerance of 7 covers
    // the one extra frame after the release.
    for (int i = 0; i < 15; ++i) frame();  // a quarter second at 360 deg/s
    EXPECT_NEAR(w.angle(), 90, 7);
    // Enough frames for 360 degrees, far more than is left, so the wheel has to stop at 0 and not
    // swing past it.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_FLOAT_EQ(w.angle(), 0);
    EXPECT_FLOAT_EQ(axis("Horizontal"), 0);
}

}  // namespace
