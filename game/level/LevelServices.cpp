/*
 * Passes the level code's requests on to the device, the audio, the vehicles and the text objects.
 * Modules and components are looked up at each call, and a missing one makes the call do nothing
 * or report false or null; only level_controller throws instead. No references are kept between
 * calls, so nothing here goes stale when a scene changes.
 */
#include "game/level/LevelServices.h"

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/device/device_services.h"
#include "engine/ui/text.h"
#include "game/level/GamePlayUI.h"
#include "game/common/GameConfig.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game::level_services {

namespace {

// A build or test without device services still plays the level; only the
// device's own effects are missing.
engine::DeviceServices* device() {
    // Without a running engine this gives null, the same answer as for an engine without the
    // module, so callers need only one check.
    auto* e = engine::Engine::current_or_null();
    return e ? e->module<engine::DeviceServices>() : nullptr;
}

// The store page is a setting, so a new storefront needs no new build.
std::string store_page_link() {
    auto link = config::link("store_page");
    if (link.empty())
        engine::log_warning("Rate prompt: content/config.json has no links.store_page; no store page opened");
    return link;
}

engine::audio::AudioModule* audio() {
    auto* e = engine::Engine::current_or_null();
    return e ? e->module<engine::audio::AudioModule>() : nullptr;
}

}  // namespace

void set_listener_volume(float volume) {
    if (auto* a = audio()) a->set_listener_volume(volume);
}

void set_audio_paused(bool paused) {
    if (auto* a = audio()) a->set_paused(paused);
}

void keep_screen_awake() {
    if (auto* d = device()) d->set_sleep_timeout(engine::DeviceServices::kNeverSleep);
}

bool network_reachable() {
    auto* d = device();
    // A missing device counts as offline, so the rate prompt then closes without being marked as
    // rated.
    return d && d->internet_reachable();
}

void open_store_page() {
    auto* d = device();
    if (!d) return;
    const auto link = store_page_link();
    // An empty link has already been reported by store_page_link, so it is only skipped here.
    if (!link.empty()) d->open_link(link);
}

void start_busy_spinner() {
    if (auto* d = device()) d->start_spinner();
}

void start_small_inverted_spinner() {
    if (auto* d = device()) {
        // The style is set before the start so that the spinner comes up in it.
        d->set_spinner_style(engine::SpinnerStyle::InversedSmall);
        d->start_spinner();
    }
}

void toggle_vehicle_controls(engine::SceneObject& vehicle) {
    if (auto* v = vehicle.get_component<platform::vehicle::VehicleController>()) v->toggle_on_screen_controls();
}

void refresh_vehicle_scheme(engine::SceneObject& vehicle) {
    if (auto* v = vehicle.get_component<platform::vehicle::VehicleController>()) v->refresh_control_scheme();
}

void set_text(engine::SceneObject& o, const std::string& text) {
    if (auto* t = o.get_component<engine::ui::Text>()) t->set_text(text);
}

GamePlayUI* find_level_controller(engine::Engine& e) {
    engine::SceneObject* canvas = e.find("Canvas");
    return canvas ? canvas->get_component<GamePlayUI>() : nullptr;
}

// This is for callers that cannot go on without the controller: they get a reference or an
// exception. Those that can should use find_level_controller and test for null.
GamePlayUI& level_controller(engine::Engine& e) {
    if (auto* ui = find_level_controller(e)) return *ui;
    throw engine::MissingReference("no GamePlayUI on \"Canvas\"");
}

}  // namespace game::level_services
