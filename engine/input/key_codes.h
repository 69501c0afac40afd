#pragma once

// Key codes follow SDL2's keycodes, so the desktop driver passes SDL_Keycode
// values straight through: printable keys are their lower-case character
// codes (W = 119, Space = 32), the rest are scancode | (1 << 30).
namespace engine::input::key {

inline constexpr int kScancodeMask = 1 << 30;
constexpr int from_scancode(int scancode) { return scancode | kScancodeMask; }

inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Delete = 127;

inline constexpr int A = 'a', B = 'b', C = 'c', D = 'd', E = 'e', F = 'f', G = 'g', H = 'h', I = 'i', J = 'j', K = 'k',
                     L = 'l', M = 'm', N = 'n', O = 'o', P = 'p', Q = 'q', R = 'r', S = 's', T = 't', U = 'u', V = 'v',
                     W = 'w', X = 'x', Y = 'y', Z = 'z';

inline constexpr int F1 = from_scancode(58), F2 = from_scancode(59), F3 = from_scancode(60), F4 = from_scancode(61),
                     F5 = from_scancode(62), F6 = from_scancode(63), F7 = from_scancode(64), F8 = from_scancode(65),
                     F9 = from_scancode(66), F10 = from_scancode(67), F11 = from_scancode(68), F12 = from_scancode(69);

inline constexpr int Insert = from_scancode(73);
inline constexpr int Home = from_scancode(74);
inline constexpr int PageUp = from_scancode(75);
inline constexpr int End = from_scancode(77);
inline constexpr int PageDown = from_scancode(78);
inline constexpr int Right = from_scancode(79);
inline constexpr int Left = from_scancode(80);
inline constexpr int Down = from_scancode(81);
inline constexpr int Up = from_scancode(82);

inline constexpr int LeftCtrl = from_scancode(224);
inline constexpr int LeftShift = from_scancode(225);
inline constexpr int LeftAlt = from_scancode(226);
inline constexpr int RightCtrl = from_scancode(228);
inline constexpr int RightShift = from_scancode(229);
inline constexpr int RightAlt = from_scancode(230);

// The phone's back key (SDLK_AC_BACK); the desktop treats Escape the same way.
inline constexpr int Back = from_scancode(270);

}  // namespace engine::input::key

// SDL game-controller numbering (SDL_GameControllerAxis / SDL_GameControllerButton).
namespace engine::input::pad {

enum Axis : int {
    LeftX = 0,
    LeftY = 1,  // down is positive, as SDL reports it
    RightX = 2,
    RightY = 3,
    TriggerLeft = 4,  // 0..1
    TriggerRight = 5,
    AxisCount = 6
};

enum Button : int {
    ButtonA = 0,
    ButtonB = 1,
    ButtonX = 2,
    ButtonY = 3,
    ButtonBack = 4,
    ButtonGuide = 5,
    ButtonStart = 6,
    LeftStick = 7,
    RightStick = 8,
    LeftShoulder = 9,
    RightShoulder = 10,
    DpadUp = 11,
    DpadDown = 12,
    DpadLeft = 13,
    DpadRight = 14,
    ButtonCount = 15
};

}  // namespace engine::input::pad
