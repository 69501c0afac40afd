#pragma once
#include <optional>

namespace platform::vehicle {

// Where steering comes from: the on-screen wheel, the device's tilt, or
// left/right buttons (keyboard and gamepad steer under every scheme).
enum class SteeringSource : int { Wheel = 0, Tilt = 1, Buttons = 2 };

// The player's controls as read this frame.
struct PlayerControls {
    float steer_axis = 0;         // "Horizontal", -1..1, right positive
    float tilt = 0;               // device tilt, -1..1, right positive
    float accelerator_pedal = 0;  // 0..1
    float brake_pedal = 0;        // 0..1
    float handbrake = 0;          // 0..1
    bool back_key = false;
};

// Reads the touch-input layer (nothing held when the engine has none).
PlayerControls read_player_controls();

// The two driving inputs of the vehicle: the accelerator, and the brake that
// turns into reverse once the vehicle is slow.
struct PedalInputs {
    float accelerator = 0;
    float brake_reverse = 0;
    std::optional<float> top_speed;  // km/h, when the gear rules set one
};

inline constexpr int kSelectorReverse = 1;
inline constexpr int kSelectorDrive = 2;
inline constexpr float kTopSpeedReverse = 10;  // km/h
inline constexpr float kTopSpeedDrive = 50;

// Selector and pedals to inputs. Manual gears (allowgears 1): the accelerator
// pedal drives forward in D and backwards in R, the brake pedal is not read.
// Automatic (anything else): each pedal feeds its own input and, pressed past
// 0.1, picks the top speed.
PedalInputs gear_inputs(int selector, int allowgears, float accelerator_pedal, float brake_pedal);

// 2 (drive) -> 1 (reverse) -> 2.
inline int next_selector(int selector) { return selector + 1 > 2 ? 1 : selector + 1; }

// "S" = 1 wheel, else "T" = 1 tilt, else "B" = 1 buttons, else no change.
std::optional<SteeringSource> steering_source_from(int s, int t, int b);
// "SC" steps 1..5 -> 1.7 .. 2.5; anything else: no change.
std::optional<float> tilt_multiplier_from(int sc);

}  // namespace platform::vehicle
