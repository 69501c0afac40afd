#pragma once
#include <string_view>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

// What the headless driver's input script does to the UI. Each returns
// false, with a log line naming the object, when the control cannot take
// the action (missing, inactive, not interactable, no such component).
namespace engine::ui {

// Press and release a Button: its onClick bindings run now.
bool click(SceneObject& button_object);
// By path from a root ("Canvas/PauseButton"); inactive objects are refused.
bool click(Engine& engine, std::string_view path);

// Set a Slider as a drag would: drag begin, value change (when it changed), drag end.
bool set_slider(SceneObject& slider_object, float value);
bool set_slider(Engine& engine, std::string_view path, float value);

}  // namespace engine::ui
