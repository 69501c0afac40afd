#pragma once
#include <cstdint>

namespace game {

// The helicopter's key commands; the value indexes ControlPanel's bindings.
enum class PressedKeyCode : std::int32_t {
    SpeedUpPressed = 0,
    SpeedDownPressed = 1,
    ForwardPressed = 2,
    BackPressed = 3,
    LeftPressed = 4,
    RightPressed = 5,
    TurnLeftPressed = 6,
    TurnRightPressed = 7,
};

inline constexpr int kPressedKeyCodeCount = 8;

}  // namespace game
