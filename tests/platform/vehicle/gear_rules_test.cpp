#include <gtest/gtest.h>

#include "platform/vehicle/drive_input.h"

namespace {

using namespace platform::vehicle;

TEST(GearRules, SelectorAllowgearsAndPedalPickInputAndTopSpeed) {
    struct Case {
        int selector, allowgears;
        float accel_pedal, brake_pedal;
        float accelerator, brake_reverse, top_speed;
    };
    const Case cases[] = {
        // manual gears: one pedal, the lever decides the direction
        {2, 1, 1.0f, 0.0f, 1.0f, 0.0f, 50},
        {1, 1, 1.0f, 0.0f, 0.0f, 1.0f, 10},
        {2, 1, 0.0f, 1.0f, 0.0f, 0.0f, 50},  // brake pedal not read
        {1, 1, 0.0f, 1.0f, 0.0f, 0.0f, 10},
        {1, 1, 0.6f, 1.0f, 0.0f, 0.6f, 10},
        // automatic: each pedal its own input; pressed past 0.1 it picks the top speed
        {2, 0, 1.0f, 0.0f, 1.0f, 0.0f, 50},
        {2, 0, 0.0f, 1.0f, 0.0f, 1.0f, 10},
        {2, 0, 0.0f, 0.1f, 0.0f, 0.1f, 50},  // not beyond 0.1
        {1, 0, 0.5f, 0.0f, 0.5f, 0.0f, 50},  // a reverse selector left over from manual gears
        {1, 0, 0.05f, 0.0f, 0.05f, 0.0f, 10},
        {2, 0, 1.0f, 1.0f, 1.0f, 1.0f, 10},  // both: the brake pedal's word is last
        {2, 7, 0.0f, 1.0f, 0.0f, 1.0f, 10},  // unknown gear mode drives as automatic
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "selector " << c.selector << " allowgears " << c.allowgears << " pedals "
                                        << c.accel_pedal << "/" << c.brake_pedal);
        const PedalInputs in = gear_inputs(c.selector, c.allowgears, c.accel_pedal, c.brake_pedal);
        EXPECT_FLOAT_EQ(in.accelerator, c.accelerator);
        EXPECT_FLOAT_EQ(in.brake_reverse, c.brake_reverse);
        ASSERT_TRUE(in.top_speed.has_value());
        EXPECT_FLOAT_EQ(*in.top_speed, c.top_speed);
    }
}

TEST(GearRules, SelectorCyclesDriveReverseDrive) {
    EXPECT_EQ(next_selector(2), 1);
    EXPECT_EQ(next_selector(1), 2);
    EXPECT_EQ(next_selector(0), 1);  // before the lever was ever set up
}

TEST(GearRules, SteeringSourceAndTiltMultiplierFromSavedSettings) {
    EXPECT_EQ(steering_source_from(1, 1, 1), SteeringSource::Wheel);
    EXPECT_EQ(steering_source_from(0, 1, 1), SteeringSource::Tilt);
    EXPECT_EQ(steering_source_from(0, 0, 1), SteeringSource::Buttons);
    EXPECT_EQ(steering_source_from(2, 0, 0), std::nullopt);
    EXPECT_EQ(steering_source_from(0, 0, 0), std::nullopt);
    const float expected[] = {1.7f, 1.9f, 2.1f, 2.3f, 2.5f};
    for (int sc = 1; sc <= 5; ++sc) EXPECT_FLOAT_EQ(*tilt_multiplier_from(sc), expected[sc - 1]);
    EXPECT_EQ(tilt_multiplier_from(0), std::nullopt);
    EXPECT_EQ(tilt_multiplier_from(6), std::nullopt);
    EXPECT_EQ(tilt_multiplier_from(-1), std::nullopt);
}

}  // namespace
