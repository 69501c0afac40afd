/*
 * Turns raw input and saved option values into what the vehicle controller works with.
 * read_player_controls merges axes, pedals and keys into clamped values, and gear_inputs maps the
 * two pedals onto accelerator and brake-or-reverse. The two conversions from saved integers return
 * nullopt for values they don't know, so the caller can keep its current setting.
 */
#include "platform/vehicle/drive_input.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_module.h"
#include "engine/input/key_codes.h"

namespace platform::vehicle {

PlayerControls read_player_controls() {
    namespace in = engine::input;
    PlayerControls c;
    if (!in::input()) return c;
    c.steer_axis = std::clamp(in::axis("Horizontal"), -1.0f, 1.0f);
    c.tilt = std::clamp(in::input()->tilt(), -1.0f, 1.0f);
    const float vertical = std::clamp(in::axis("Vertical"), -1.0f, 1.0f);
    // One axis serves both pedals: at vertical -0.6 with no pedal held, the accelerator clamps to
    // 0 and the brake reads 0.6.
    c.accelerator_pedal = std::clamp(std::max(in::pedal("Throttle"), vertical), 0.0f, 1.0f);
    c.brake_pedal = std::clamp(std::max(in::pedal("Brake"), -vertical), 0.0f, 1.0f);
    c.handbrake = std::clamp(std::max(in::pedal("Handbrake"), in::key_held(in::key::Space) ? 1.0f : 0.0f), 0.0f, 1.0f);
    // Only the phone's back key: Escape on a keyboard pauses the level.
    c.back_key = in::key_held(in::key::Back);
    return c;
}

PedalInputs gear_inputs(int selector, int allowgears, float accelerator_pedal, float brake_pedal) {
    PedalInputs out;
    out.top_speed = selector == kSelectorReverse ? kTopSpeedReverse : kTopSpeedDrive;
    if (allowgears == 1) {
        if (selector == kSelectorDrive)
            out.accelerator = accelerator_pedal;
        else if (selector == kSelectorReverse)
            out.brake_reverse = accelerator_pedal;
        return out;
    }
    out.accelerator = accelerator_pedal;
    if (accelerator_pedal > 0.1f) out.top_speed = kTopSpeedDrive;
    out.brake_reverse = brake_pedal;
    // Tested last, so with both pedals past 0.1 the reverse limit of 10 wins over 50.
    if (brake_pedal > 0.1f) out.top_speed = kTopSpeedReverse;
    return out;
}

std::optional<SteeringSource> steering_source_from(int s, int t, int b) {
    if (s == 1) return SteeringSource::Wheel;
    if (t == 1) return SteeringSource::Tilt;
    if (b == 1) return SteeringSource::Buttons;
    return std::nullopt;
}

std::optional<float> tilt_multiplier_from(int sc) {
    if (sc < 1 || sc > 5) return std::nullopt;
    // Step 3 gives 1.5 + 0.6 = 2.1.
    return 1.5f + 0.2f * float(sc);
}

}  // namespace platform::vehicle
