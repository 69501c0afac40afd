/*
 * Every handler follows the same path: read the option from the preferences, write the changed
 * value back, have options::apply bring the engine in line, then refresh the labels. The page
 * keeps no option values of its own, so the preferences are the one source for both the next
 * change and the text shown. Enabling the page runs the same refresh, which picks up values
 * changed while it was disabled.
 */
#include "game/shell/AccessOptions.h"

#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/text.h"
#include "game/common/Catalogue.h"
#include "game/common/player_options.h"

namespace game {

namespace keys = catalogue::keys;

void AccessOptions::describe(engine::Describer& d) {
    d.field("scaleText", &AccessOptions::scaleText);
    d.field("altimeterText", &AccessOptions::altimeterText);
    d.field("markerText", &AccessOptions::markerText);
    d.field("warningText", &AccessOptions::warningText);
    d.field("toggleText", &AccessOptions::toggleText);
    d.field("subtitlesText", &AccessOptions::subtitlesText);
    d.method("ScaleDown", &AccessOptions::ScaleDown);
    d.method("ScaleUp", &AccessOptions::ScaleUp);
    d.method("Altimeter", &AccessOptions::Altimeter);
    d.method("Marker", &AccessOptions::Marker);
    d.method("Warning", &AccessOptions::Warning);
    d.method("HoldOrToggle", &AccessOptions::HoldOrToggle);
    d.method("Subtitles", &AccessOptions::Subtitles);
}

namespace {
// A label reference that is not set is skipped, so a page can leave out some of the texts.
void put(const engine::Ref<engine::ui::Text>& t, const std::string& s) {
    if (auto* p = t.get()) p->set_text(s);
}
const char* on_off(bool on) { return on ? "On" : "Off"; }
constexpr int kScaleStep = 10;
}  // namespace

void AccessOptions::on_enable() { refresh(); }

// Rereads the stored values instead of taking them from the handlers, so the labels show what was
// really stored, whatever the setters made of the request.
void AccessOptions::refresh() {
    auto& prefs = engine::prefs();
    put(scaleText, std::to_string(options::ui_scale_percent(prefs)) + " %");
    put(altimeterText, on_off(options::is_on(prefs, keys::vm_aid_altimeter)));
    put(markerText, on_off(options::is_on(prefs, keys::vm_aid_marker)));
    put(warningText, on_off(options::is_on(prefs, keys::vm_aid_warning)));
    put(toggleText, options::is_on(prefs, keys::vm_toggle_controls) ? "Toggle" : "Hold");
    put(subtitlesText, on_off(options::is_on(prefs, keys::vm_subtitles)));
}

void AccessOptions::ScaleDown() {
    auto& prefs = engine::prefs();
    // Steps from the stored percentage, so presses add up: 100 asks for 90, the next press for 80.
    // No range is checked here.
    options::set_ui_scale_percent(prefs, options::ui_scale_percent(prefs) - kScaleStep);
    options::apply(engine());
    refresh();
}

void AccessOptions::ScaleUp() {
    auto& prefs = engine::prefs();
    options::set_ui_scale_percent(prefs, options::ui_scale_percent(prefs) + kScaleStep);
    options::apply(engine());
    refresh();
}

// Serves the five two-state handlers. The new value must be stored before options::apply, which is
// handed only the engine and not the value.
void AccessOptions::flip(const char* key) {
    auto& prefs = engine::prefs();
    options::set_on(prefs, key, !options::is_on(prefs, key));
    options::apply(engine());
    refresh();
}

void AccessOptions::Altimeter() { flip(keys::vm_aid_altimeter); }
void AccessOptions::Marker() { flip(keys::vm_aid_marker); }
void AccessOptions::Warning() { flip(keys::vm_aid_warning); }
void AccessOptions::HoldOrToggle() { flip(keys::vm_toggle_controls); }
void AccessOptions::Subtitles() { flip(keys::vm_subtitles); }

VELMORA_COMPONENT(AccessOptions)

}  // namespace game
