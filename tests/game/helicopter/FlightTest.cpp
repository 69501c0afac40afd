/*
 * Pins down the flight controller's rules one at a time: descent without throttle, climb by stick,
 * the widening throttle range, turn keys, and what still works while the controller is disabled.
 * The Flight tests start from a loaded level, and most lift the helicopter with airborne() because
 * the controller treats resting and flying differently. Physics steps are used where a rule is
 * counted per step, frames where input or a timer has to run.
 */
#include <cmath>

#include "engine/input/key_codes.h"
#include "tests/game/helicopter/HeliFixture.h"

namespace heli_test {
namespace {

namespace key = engine::input::key;

class Flight : public HeliFixture {
protected:
    void SetUp() override {
        HeliFixture::SetUp();
        load(6);
    }
    // Puts the helicopter in the air, clear of everything, as after a take-off.
    void airborne(float height = 30) {
        obj("HelicopterModel").transform().set_position({0, height, -100});
        // The flag is cleared by hand after the step, so a test starts flying at once and need not
        // wait for the ground contact to end.
        steps(1);
        heli().IsOnGround = false;
    }
    float height() { return obj("HelicopterModel").transform().position().y; }
};

TEST_F(Flight, NoThrottleInTheAirSinksAFixedAmountPerStepWhateverTheStickSays) {
    for (float stick : {-1.0f, 0.0f, 1.0f}) {
        SCOPED_TRACE(stick);
        airborne();
        input().set_axis_override("Vertical", stick);
        const float before = height();
        steps(5);
        // Five steps of 0.3 make 1.5 units, the same for each stick position.
        EXPECT_NEAR(before - height(), 5 * 0.3f, 1e-3f);
    }
    // Down to the ground, where the first touch ends the descent.
    int guard = 0;
    while (!heli().IsOnGround && ++guard < 400) steps(1);
    ASSERT_TRUE(heli().IsOnGround);
    const float touched = height();
    steps(1);
    // A descent still running would take another 0.3 off in this step; less than 0.01 shows that
    // it has stopped.
    EXPECT_GT(height(), touched - 0.01f);
    // Later it settles on the ground (no lift, no fall through).
    steps(100);
    EXPECT_NEAR(height(), 0.0f, 0.35f);
}

TEST_F(Flight, ThrottleAboveZeroHoldsHeightAndTheStickClimbs) {
    airborne();
    throttle().set_value(0.5f);
    const float before = height();
    steps(10);
    EXPECT_NEAR(height(), before, 1e-3f);
    EXPECT_FALSE(heli().IsOnGround);
    input().set_axis_override("Vertical", 1);
    steps(1);  // the frame reads the stick after this step
    steps(10);
    // Ten steps of 0.3 make 3 units; the tolerance allows about one step more or less, depending
    // on when the stick was read.
    EXPECT_NEAR(height() - before, 10 * 0.3f, 0.31f);
}

TEST_F(Flight, ThrottleRangeWidensOnceFourSecondsAfterFirstReachingItsTop) {
    EXPECT_FLOAT_EQ(throttle().max_value, 1.4f);
    // The slider clamps to its current top, so 5 lands on 1.4, and that is what starts the wait.
    throttle().set_value(5);
    EXPECT_FLOAT_EQ(throttle().value, 1.4f);
    frames(1);
    EXPECT_TRUE(heli().throttle_widened());
    frames(int(3.9 * 60));
    EXPECT_FLOAT_EQ(throttle().max_value, 1.4f);
    // Together with the frames above this makes about 4.1 s, so the two checks lie on either side
    // of the four seconds.
    frames(12);
    EXPECT_FLOAT_EQ(throttle().max_value, 2.2f);
    // Reaching the new top schedules nothing more.
    throttle().set_value(2.2f);
    // Well over another four seconds, time enough for a second widening to show itself.
    frames(10 * 60);
    EXPECT_FLOAT_EQ(throttle().max_value, 2.2f);
}

TEST_F(Flight, TurnKeyTorqueChangesSignAboveForwardDrivePastTurnForcePercent) {
    struct Case {
        float throttle;
        int sign;  // of the yaw change under TurnRight
    };
    for (Case c : {Case{0.5f, +1}, Case{1.4f, -1}}) {
        SCOPED_TRACE(c.throttle);
        airborne();
        body().set_angular_velocity({0, 0, 0});
        // The identity rotation, w first. Without it and the cleared spin, the second case would
        // start with the turn left by the first.
        obj("HelicopterModel").transform().set_rotation(glm::quat(1, 0, 0, 0));
        throttle().set_value(c.throttle);
        input().key_event(key::E, true);
        const float before = yaw();
        frames(60);
        input().key_event(key::E, false);
        // One frame with the key up, so that the release is taken in before the next case begins.
        frames(1);
        const float turned = yaw() - before;
        EXPECT_GT(turned * float(c.sign), 1e-3f) << "turned " << turned;
    }
}

TEST_F(Flight, KeyCommandsDoNothingWhileResting) {
    struct Case {
        int key;
        bool x_moves;  // else the forward drive
    };
    for (Case c : {Case{key::D, true}, Case{key::A, true}, Case{key::W, false}, Case{key::S, false}}) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(heli().IsOnGround);
        input().key_event(c.key, true);
        steps(10);
        // Both parts must stay at zero: a command given on the ground is dropped, not stored up
        // for the take-off.
        EXPECT_EQ(heli().move_input(), glm::vec2(0.0f));
        input().key_event(c.key, false);
        steps(1);
    }
    // The same command in the air does act.
    airborne();
    input().key_event(key::D, true);
    steps(10);
    // A held key adds one step() of input per physics step, so ten steps give ten times that.
    EXPECT_NEAR(heli().move_input().x, 10 * step(), 1e-4f);
}

TEST_F(Flight, ReleasedTurnInputKeepsSteppingAroundZero) {
    airborne();
    input().key_event(key::D, true);
    steps(5);
    input().key_event(key::D, false);
    steps(5);
    int zero = 0, off = 0;
    for (int i = 0; i < 40; ++i) {
        steps(1);
        const float x = heli().move_input().x;
        // The return to centre moves in whole steps and can overshoot, so after release the input
        // stays within one step of zero without settling there. The counts below require both
        // states to turn up.
        EXPECT_LE(std::abs(x), step() + 1e-5f);
        (std::abs(x) < 1e-6f ? zero : off)++;
    }
    EXPECT_GT(zero, 0);
    EXPECT_GT(off, 0);
}

TEST_F(Flight, LandingLockClearsThePendingSteps) {
    airborne();
    throttle().set_value(0.6f);
    steps(3);
    // The circuit test finds this same flag true after landing in the circle.
    heli().ifnotinCircle = true;
    frames(1, 0);
    EXPECT_EQ(heli().pending_forward(), 0.0f);
    EXPECT_EQ(heli().pending_turn(), 0.0f);
}

TEST_F(Flight, DisabledControllerStillTurnsUnderTurnKeysButNothingElseMoves) {
    airborne();
    heli().set_enabled(false);
    auto& rotor = obj("HelicopterModel/MainRotor").transform();
    const glm::quat rotor_before = rotor.local_rotation();
    // The throttle is at zero, where an enabled controller would sink 0.3 per step; an unchanged
    // height shows that the descent is off.
    const float h = height();
    const float before = yaw();
    input().key_event(key::E, true);
    frames(40);
    EXPECT_GT(yaw() - before, 0.5f);
    EXPECT_NEAR(height(), h, 1e-3f);  // no forced descent, no lift
    EXPECT_EQ(rotor.local_rotation(), rotor_before);
}

TEST_F(Flight, WAndSAreKeyCommandsWhileFlyingAndDriveTheAxisOtherwise) {
    // W stays down for the whole test, so the axis value at the end comes from it once Up is
    // released and the controller is disabled.
    input().key_event(key::W, true);
    frames(1);
    EXPECT_EQ(input().axis("Vertical"), 0.0f);
    input().key_event(key::Up, true);
    frames(1);
    EXPECT_EQ(input().axis("Vertical"), 1.0f);
    input().key_event(key::Up, false);
    heli().set_enabled(false);
    frames(1);
    EXPECT_EQ(input().axis("Vertical"), 1.0f);  // W again, now that nobody flies
}

TEST_F(Flight, TriggersAndKeysMoveTheThrottle) {
    input().set_pedal_override("Throttle", 1);
    frames(60);
    EXPECT_NEAR(throttle().value, 0.8f, 0.02f);
    // The pedal has to be let go first, or it would push the throttle up against the F key.
    input().set_pedal_override("Throttle", 0);
    input().key_event(key::F, true);
    frames(120);
    EXPECT_EQ(throttle().value, 0.0f);
}

}  // namespace
}  // namespace heli_test

namespace heli_test {
namespace {

// Loads nothing by itself, so its test has to call load() before it looks up an object.
class Contacts : public HeliFixture {};

TEST_F(Contacts, ReachTheControllerAlsoWhileItIsSwitchedOff) {
    load(6);
    auto& model = obj("HelicopterModel").transform();
    model.set_position({0, 20, -100});
    steps(2);
    // Cleared by hand so that the true expected below has to come from the new contact with the
    // ground.
    heli().IsOnGround = false;
    heli().set_enabled(false);
    // Slightly below ground level, so the collider overlaps the ground and a contact is certain to
    // be reported.
    model.set_position({0, -0.1f, -100});  // onto the ground
    steps(2);
    EXPECT_TRUE(heli().IsOnGround);
    model.set_position({0, 20, -100});
    // Leaving the ground must reach the disabled controller too; nothing but the end of the
    // contact resets the flag here.
    steps(2);
    EXPECT_FALSE(heli().IsOnGround);
}

}  // namespace
}  // namespace heli_test
