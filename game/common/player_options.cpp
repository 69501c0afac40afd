/*
 * Moves the player's options between the preference store and the parts of the engine that use
 * them. Getters supply a default for absent keys, and apply reads the store and pushes the results
 * into input and UI. A changed option therefore reaches those layers only once apply runs again.
 */
#include "game/common/player_options.h"

#include <algorithm>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/ui_module.h"
#include "game/common/Catalogue.h"

namespace game::options {

namespace keys = catalogue::keys;

// Defaults are restored first because the store holds only differences: an action without a saved
// key must not keep an earlier binding.
std::vector<std::string> load_key_map(const engine::PrefsStore& prefs, engine::input::ActionMap& map) {
    std::vector<std::string> problems;
    map.restore_defaults();
    // Copy the ids first: binding may swap entries of the list being read.
    std::vector<std::string> ids;
    for (auto& b : map.bindings()) ids.push_back(b.info->id);
    for (auto& id : ids) {
        const std::string k = std::string(keys::vm_key_prefix) + id;
        if (prefs.has_key(k) && !map.bind_key(id, prefs.get_int(k)).ok)
            problems.push_back("saved key for " + id + " (" + k + ") is not a key: kept the default");
        const std::string p = std::string(keys::vm_pad_prefix) + id;
        if (prefs.has_key(p) && !map.bind_button(id, prefs.get_int(p, -1)).ok)
            problems.push_back("saved button for " + id + " (" + p + ") is not a button: kept the default");
    }
    for (auto& text : problems) engine::log_warning(text);
    return problems;
}

// A binding that is back at its default has its stored entry deleted; otherwise the old value
// would return at the next load.
void save_key_map(engine::PrefsStore& prefs, const engine::input::ActionMap& map) {
    for (auto& b : map.bindings()) {
        const std::string k = std::string(keys::vm_key_prefix) + b.info->id;
        const std::string p = std::string(keys::vm_pad_prefix) + b.info->id;
        if (b.key != b.info->default_key)
            prefs.set_int(k, b.key);
        else if (prefs.has_key(k))
            prefs.delete_key(k);
        if (b.button != b.info->default_button)
            prefs.set_int(p, b.button);
        else if (prefs.has_key(p))
            prefs.delete_key(p);
    }
}

// Clamped on reading as well as on writing, so a stored 300 yields 150 while the store itself
// keeps 300.
int ui_scale_percent(const engine::PrefsStore& prefs) {
    return std::clamp(prefs.get_int(keys::vm_ui_scale, catalogue::kUiScaleDefault), catalogue::kUiScaleMin,
                      catalogue::kUiScaleMax);
}

void set_ui_scale_percent(engine::PrefsStore& prefs, int percent) {
    prefs.set_int(keys::vm_ui_scale, std::clamp(percent, catalogue::kUiScaleMin, catalogue::kUiScaleMax));
}

namespace {
bool default_on(std::string_view key) {
    return key == keys::vm_aid_altimeter || key == keys::vm_aid_marker || key == keys::vm_aid_warning;
}
}  // namespace

// Only exactly 1 is on. The default applies to an absent key alone, so a landing aid stored as 2
// reads as off.
bool is_on(const engine::PrefsStore& prefs, const char* key) {
    return prefs.get_int(key, default_on(key) ? 1 : 0) == 1;
}

void set_on(engine::PrefsStore& prefs, const char* key, bool on) { prefs.set_int(key, on ? 1 : 0); }

// Without a store nothing is touched. Input and UI are looked up separately, so either may be
// absent and the other still gets its options.
void apply(engine::Engine& engine) {
    auto* prefs = engine.module<engine::PrefsStore>();
    if (!prefs) return;
    if (auto* in = engine.module<engine::input::InputModule>()) {
        load_key_map(*prefs, in->action_map());
        in->toggle_controls = is_on(*prefs, keys::vm_toggle_controls);
    }
    // The percentage becomes a factor: 125 gives 1.25.
    if (auto* ui = engine.module<engine::ui::UiModule>()) ui->set_ui_scale(float(ui_scale_percent(*prefs)) / 100.0f);
}

}  // namespace game::options
