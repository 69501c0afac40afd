/*
 * Turns key codes and gamepad button numbers into short display text, using fixed names where a
 * character would not do and falling back to a number or a dash.
 */
#include "engine/input/key_names.h"

#include <array>

#include "engine/input/key_codes.h"

namespace engine::input {

std::string key_name(int code) {
    if (code >= 'a' && code <= 'z') return std::string(1, char(code - 'a' + 'A'));
    if (code >= '0' && code <= '9') return std::string(1, char(code));
    switch (code) {
        case key::Space:
            return "Space";
        case key::Escape:
            return "Esc";
        case key::Return:
            return "Enter";
        case key::Tab:
            return "Tab";
        case key::Backspace:
            return "Backspace";
        case key::Up:
            return "Up";
        case key::Down:
            return "Down";
        case key::Left:
            return "Left";
        case key::Right:
            return "Right";
        case key::LeftShift:
            return "L Shift";
        case key::RightShift:
            return "R Shift";
        case key::LeftCtrl:
            return "L Ctrl";
        case key::RightCtrl:
            return "R Ctrl";
        case key::LeftAlt:
            return "L Alt";
        case key::RightAlt:
            return "R Alt";
        default:
            break;
    }
    // The function key codes are consecutive, so the distance from F1 gives the number: F5 is 4
    // above F1 and prints "F5".
    if (code >= key::F1 && code <= key::F12) return "F" + std::to_string(code - key::F1 + 1);
    // Covers the remaining printable ASCII, such as punctuation. Space has already returned above,
    // and Delete (127) falls through to "Key 127".
    if (code > 32 && code < 127) return std::string(1, char(code));
    return "Key " + std::to_string(code);
}

std::string button_name(int button) {
    // The order must match pad::Button, because the button number is the index: 9 is LeftShoulder,
    // "LB".
    static const std::array<const char*, pad::ButtonCount> kNames = {
        "A",       "B",  "X",  "Y",        "Back",       "Guide",      "Start",      "L stick",
        "R stick", "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};
    if (button < 0 || button >= pad::ButtonCount) return "-";
    return kNames[std::size_t(button)];
}

}  // namespace engine::input
