#pragma once
#include <string>
#include <vector>

namespace engine {
class Engine;
class PrefsStore;
}  // namespace engine
namespace engine::input {
class ActionMap;
}

// The player's own options (keys, UI scale, landing aids, hold-or-toggle,
// captions), kept under the "vm." keys of the catalogue.
namespace game::options {

// Reads the saved bindings over the defaults. A stored value that is no key
// or button is skipped and named in the returned list (and the log); nothing
// stored is changed by reading.
std::vector<std::string> load_key_map(const engine::PrefsStore& prefs, engine::input::ActionMap& map);
// Keeps only the bindings that differ from the defaults.
void save_key_map(engine::PrefsStore& prefs, const engine::input::ActionMap& map);

int ui_scale_percent(const engine::PrefsStore& prefs);  // clamped to 80..150
void set_ui_scale_percent(engine::PrefsStore& prefs, int percent);

// Switches that read 1 when absent (the aids) or 0 (toggle mode, captions).
bool is_on(const engine::PrefsStore& prefs, const char* key);
void set_on(engine::PrefsStore& prefs, const char* key, bool on);

// Hands every saved option to the input and UI layers (at start-up, and
// after the options change).
void apply(engine::Engine& engine);

}  // namespace game::options
