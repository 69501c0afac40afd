#pragma once
#include <string>

namespace engine::input {

// What the key page prints for a key code or a gamepad button.
std::string key_name(int code);
std::string button_name(int button);  // "-" for no button

}  // namespace engine::input
