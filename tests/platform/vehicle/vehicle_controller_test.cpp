/*
 * Runs the vehicle controller in a live physics scene, feeding it pedals, steering and tilt
 * through the fixture's controls or, in two tests, key events through the input module. Results
 * are read from the raycast vehicle's forces, the signed speed, the pose and the controller's
 * public fields. Saved preferences are read when the controller starts, so they are set before the
 * car's first frame; later changes need a refresh or the controls toggle. Most driving tests first
 * wait for the car to settle on its suspension.
 */
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_module.h"
#include "engine/input/key_codes.h"
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace vehicle_test {
namespace {

using Controller = VehicleTest;

enum class Driven { Forward, Reverse, Brake, Nothing };

// Reduces the wheel state to one word. Engine force on wheel 2 is looked at first, so a car that
// is driven and braked at once counts as driven; brake force on wheel 0 counts only above 20,
// which leaves a light drag as Nothing.
Driven driven(const RaycastVehicle& v) {
    const float rear = v.engine_force(2);
    if (rear > 0) return Driven::Forward;
    if (rear < 0) return Driven::Reverse;
    if (v.brake(0) > 20) return Driven::Brake;
    return Driven::Nothing;
}

TEST_F(Controller, PedalsDriveTheBulletInputsTheGearRulesName) {
    struct Case {
        int allowgears, selector;
        float accel, brake;
        // Decides between the two meanings of a reverse request: at rest it drives backwards,
        // while rolling forward it has to brake first.
        bool rolling;  // moving forward at about 30 km/h first
        Driven expect;
        float top_speed;
    };
    const Case cases[] = {
        {1, 2, 1, 0, false, Driven::Forward, 50}, {1, 1, 1, 0, false, Driven::Reverse, 10},
        {1, 1, 1, 0, true, Driven::Brake, 10},    {1, 2, 0, 1, false, Driven::Nothing, 50},
        {0, 2, 1, 0, false, Driven::Forward, 50}, {0, 2, 0, 1, false, Driven::Reverse, 10},
        {0, 2, 0, 1, true, Driven::Brake, 10},    {0, 2, 0, 0, false, Driven::Nothing, 50},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n << ": allowgears " << c.allowgears << " selector " << c.selector
                                        << " pedals " << c.accel << "/" << c.brake);
        prefs.set_int("allowgears", c.allowgears);
        // Each case gets a fresh car 10 units along x from the last, so they do not touch; the
        // preference above is in place before the controller starts.
        auto& v = make_car({float(n) * 10, 1.2f, 0});
        ++n;
        controls = {};
        seconds(1);  // settle on the suspension
        if (c.rolling) {
            // Velocity is in metres per second: 30 / 3.6 is about 8.3.
            car->get_component<Rigidbody>()->set_velocity(car->transform().forward() * (30 / 3.6f));
            frames(2);
        }
        // Only after settling, because starting the controller puts the selector back to 2; one
        // toggle then makes it 1.
        if (c.selector == 1) v.toggle_drive_reverse();
        controls.accelerator_pedal = c.accel;
        controls.brake_pedal = c.brake;
        frames(2);
        ASSERT_NE(v.raycast_vehicle(), nullptr);
        EXPECT_EQ(driven(*v.raycast_vehicle()), c.expect);
        EXPECT_FLOAT_EQ(v.top_speed, c.top_speed);
        // Retires this car so that the next case's controls have no second car to move.
        car->set_active(false);
    }
}

TEST_F(Controller, DrivesBrakesAndReverses) {
    auto& v = make_car();
    seconds(1);
    controls.accelerator_pedal = 1;
    seconds(4);
    EXPECT_GT(v.speed_kmh(), 30.0f);  // brisk: 0 to 30+ in four seconds
    EXPECT_GT(pos().z, 10.0f);        // +z is forward
    seconds(8);
    EXPECT_LT(v.speed_kmh(), 50.0f + 3);

    controls.accelerator_pedal = 0;
    controls.brake_pedal = 1;
    const float from = pos().z;
    // Stops as soon as the speed falls below 1, since holding the pedal longer would begin to
    // reverse and spoil the distance measured below.
    for (int i = 0; i < 300 && v.speed_kmh() > 1; ++i) frames(1);
    EXPECT_LT(v.speed_kmh(), 1.0f);
    EXPECT_LT(pos().z - from, 25.0f);  // from 50 km/h in well under 25 m

    // Still holding the brake: it now reverses, no faster than 10 km/h.
    seconds(4);
    EXPECT_LT(v.speed_kmh(), -5.0f);
    // Speed is negative in reverse; the limit of 10 km/h gets 1.5 of slack for the physics.
    EXPECT_GT(v.speed_kmh(), -10.0f - 1.5f);
    EXPECT_GT(car->transform().up().y, 0.95f);
}

TEST_F(Controller, ControlsToggleIgnoresThePlayerAndBrakesToAStop) {
    auto& v = make_car();
    seconds(1);
    controls.accelerator_pedal = 1;
    seconds(3);
    ASSERT_GT(v.speed_kmh(), 20.0f);
    v.toggle_on_screen_controls();
    EXPECT_FALSE(v.takes_player_controls);
    // The accelerator is still held at 1 throughout, so coming to rest shows that the pedal is
    // ignored.
    seconds(4);
    EXPECT_LT(std::abs(v.speed_kmh()), 0.5f);
    const glm::vec3 stopped = pos();
    seconds(2);
    // Staying put for two more seconds rules out slow creeping.
    EXPECT_LT(glm::distance(pos(), stopped), 0.05f);
    prefs.set_int("S", 1);          // the player picked the wheel on the pause screen
    v.toggle_on_screen_controls();  // the matching call gives them back
    EXPECT_TRUE(v.takes_player_controls);
    // The toggle read the preferences again. The accelerator, never released, gets the car moving
    // once more below.
    EXPECT_EQ(v.steering_source, int(SteeringSource::Wheel));
    seconds(2);
    EXPECT_GT(v.speed_kmh(), 10.0f);
}

TEST_F(Controller, NoRolloverInAHardTurnAtTopSpeed) {
    auto& v = make_car();
    seconds(1);
    controls.accelerator_pedal = 1;
    seconds(10);
    controls.steer_axis = 1;
    // The y part of the car's up vector is the cosine of its lean: 1 is upright, and 0.85 is about
    // 32 degrees. Keeping the lowest value catches a tip that recovers before the end.
    float lowest_up = 1;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        lowest_up = std::min(lowest_up, car->transform().up().y);
    }
    EXPECT_GT(lowest_up, 0.85f);
    EXPECT_GT(pos().x, 5.0f);  // right is +x
    (void)v;
}

TEST_F(Controller, StartReadsSchemeAndSensitivityAndSelectsDrive) {
    struct Case {
        int s, t, b, sc;
        SteeringSource source;
        float multiplier;
    };
    // The first preference equal to 1 wins, in the order S, T, B. Sensitivity 1 to 5 gives 1.7 to
    // 2.5 in steps of 0.2, so 3 gives 2.1; 0 and 6 lie outside that range and leave the preset
    // 9.0.
    const Case cases[] = {
        {1, 1, 0, 1, SteeringSource::Wheel, 1.7f},   {0, 1, 1, 5, SteeringSource::Tilt, 2.5f},
        {0, 0, 1, 3, SteeringSource::Buttons, 2.1f}, {0, 0, 0, 0, SteeringSource::Tilt, 9.0f},  // presets kept
        {0, 0, 0, 6, SteeringSource::Tilt, 9.0f},
    };
    int n = 0;
    for (const auto& c : cases) {
        prefs.set_int("S", c.s);
        prefs.set_int("T", c.t);
        prefs.set_int("B", c.b);
        prefs.set_int("SC", c.sc);
        auto& v = make_car({float(n++) * 10, 1.2f, 0});
        // Set before the first frame, when the controller starts: source and multiplier may
        // survive as presets, but the selector must be forced from 1 to 2.
        v.steering_source = int(SteeringSource::Tilt);
        v.tilt_multiplier = 9.0f;
        v.drive_selector = 1;
        frames(1);
        // The counter has already moved on, so cases are numbered from 1 in these messages.
        EXPECT_EQ(v.steering_source, int(c.source)) << "case " << n;
        EXPECT_FLOAT_EQ(v.tilt_multiplier, c.multiplier) << "case " << n;
        EXPECT_EQ(v.drive_selector, 2);
    }
    // The refresh uses the same rule, and leaves the source alone without a 1.
    prefs.set_int("S", 0);
    prefs.set_int("T", 0);
    prefs.set_int("B", 1);
    controller->refresh_control_scheme();
    EXPECT_EQ(controller->steering_source, int(SteeringSource::Buttons));
    prefs.set_int("B", 0);
    controller->refresh_control_scheme();
    // With all three preferences at 0 there is nothing to choose, and the previous choice stays.
    EXPECT_EQ(controller->steering_source, int(SteeringSource::Buttons));
}

TEST_F(Controller, TiltSteersScaledByTheMultiplier) {
    prefs.set_int("T", 1);
    prefs.set_int("SC", 1);
    auto& v = make_car();
    frames(1);
    controls.tilt = 0.2f;
    frames(1);
    // 0.2 * 1.7 = 0.34. Further down, 0.9 * 1.7 = 1.53 goes past full lock and is held at 1.
    EXPECT_NEAR(v.steer(), 0.2f * 1.7f, 1e-5f);
    controls.tilt = 0.9f;
    frames(1);
    EXPECT_FLOAT_EQ(v.steer(), 1.0f);
}

TEST_F(Controller, ReverseLightsEaseTowardHalfInReverse) {
    prefs.set_int("allowgears", 1);
    auto& lamp = engine.create_object("Reverse lamp");
    auto& v = make_car();
    v.reverse_lights.emplace_back(&lamp);
    frames(1);
    EXPECT_FALSE(lamp.active_self());
    v.toggle_drive_reverse();
    frames(1);
    const float first = v.reverse_light_intensity;
    // One frame from zero covers 5/60 of the way to 0.5, about 0.042; a jump straight to the
    // target would fail.
    EXPECT_NEAR(first, 0.5f * 5.0f / 60.0f, 1e-4f);
    seconds(2);
    EXPECT_NEAR(v.reverse_light_intensity, 0.5f, 1e-3f);
    EXPECT_TRUE(lamp.active_self());
    EXPECT_FLOAT_EQ(v.top_speed, 10.0f);
    v.toggle_drive_reverse();
    seconds(2);
    EXPECT_LT(v.reverse_light_intensity, 0.01f);
    EXPECT_FALSE(lamp.active_self());
    EXPECT_FLOAT_EQ(v.top_speed, 50.0f);
}

TEST_F(Controller, BackKeyAsksForTheMenuOncePerPress) {
    auto& input = engine.add_module<engine::input::InputModule>();
    engine.scenes().set_build_list({"Menu", "Level1"});
    auto& v = make_car();
    // Removing the override makes the controller read the input module instead of the fixture's
    // controls.
    v.set_controls_override(nullptr);
    engine.frame(1.0 / 60);
    // A quiet frame first, so that the pending scene below can only come from the key press.
    EXPECT_FALSE(engine.scenes().has_pending());
    input.key_event(engine::input::key::Back, true);
    engine.frame(1.0 / 60);
    EXPECT_TRUE(engine.scenes().has_pending());
}

TEST_F(Controller, KeyboardDrivesThroughTheInputLayer) {
    auto& input = engine.add_module<engine::input::InputModule>();
    auto& v = make_car();
    engine.frame(1.0 / 60);
    v.set_controls_override(nullptr);
    // A second to settle with no key down before W is pressed.
    for (int i = 0; i < 60; ++i) engine.frame(1.0 / 60);
    input.key_event(engine::input::key::W, true);
    for (int i = 0; i < 120; ++i) engine.frame(1.0 / 60);
    EXPECT_GT(v.speed_kmh(), 10.0f);
    input.key_event(engine::input::key::W, false);
    input.key_event(engine::input::key::Space, true);
    for (int i = 0; i < 240; ++i) engine.frame(1.0 / 60);
    // Space is held for the whole four seconds, and the car must end near rest. The brake pedal,
    // held as long in automatic, would have gone on into reverse.
    EXPECT_LT(std::abs(v.speed_kmh()), 2.0f);
}

TEST_F(Controller, WithoutARigidbodyItSaysSoOnceAndDoesNothing) {
    engine::clear_log();
    auto& o = engine.create_object("Van");
    auto& v = o.add_component<VehicleController>();
    for (int i = 0; i < 10; ++i) engine.frame(1.0 / 60);
    // No raycast vehicle is built without a body, so code that uses the pointer has to check it.
    EXPECT_EQ(v.raycast_vehicle(), nullptr);
    int said = 0;
    for (auto& line : engine::log_texts()) said += line == "VehicleController on \"Van\" has no enabled Rigidbody";
    // Ten frames, one line: the message must not repeat with every update.
    EXPECT_EQ(said, 1);
}

}  // namespace
}  // namespace vehicle_test
