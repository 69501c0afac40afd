#pragma once
#include <cmath>

namespace game {

// The record index a slider value stands for: rounded down, kept inside the
// int range (a NaN picks nothing).
inline int SliderIndex(float value) {
    if (!(value == value)) return 0;
    const float f = std::floor(value);
    if (f >= 2147483520.0f) return 2147483520;
    if (f <= -2147483520.0f) return -2147483520;
    return int(f);
}

}  // namespace game
