#pragma once
#include <cstdint>

namespace engine {

// The engine owns the clock. Inside physics-step callbacks `delta` is the
// fixed step (times nothing: steps only run while time_scale > 0).
struct Time {
    float delta = 0;            // scaled frame delta (fixed_step inside physics steps)
    float unscaled_delta = 0;   // real frame delta, clamped
    double time = 0;            // scaled seconds since the engine started
    double unscaled_time = 0;   // unscaled seconds since the engine started
    float time_scale = 1;       // writable; 0 freezes physics, scaled delta and timers
    float fixed_step = 0.02f;
    float max_delta = 0.25f;
    int max_steps = 8;
    std::uint64_t frame_count = 0;
    std::uint64_t physics_steps = 0;    // ticks run since start
    std::uint64_t dropped_steps = 0;    // ticks dropped by the max_steps cap
    float physics_alpha = 0;            // accumulator / fixed_step after the last tick
    bool in_physics_step = false;
};

}  // namespace engine
