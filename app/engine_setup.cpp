/*
 * Turns command-line options, or a set-up filled in by a test, into a working engine and then
 * brings up the first scene. make_engine fills an EngineSetup and hands it to build_engine, which
 * adds the modules and reads the build list. start_scene has to come after that, since it looks
 * scenes up in this list. Failures come back as a null engine with a message, or as a nonzero exit
 * status from start_scene.
 */
#include "app/engine_setup.h"

#include <iostream>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/device/device_services.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_module.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/ui_module.h"
#include "game/common/player_options.h"
#include "platform/ads_sdk/ads_config.h"
#include "platform/ads_sdk/ads_module.h"
#include "platform/analytics_sdk/analytics.h"
#include "platform/analytics_sdk/analytics_module.h"
#include "game/shell/takeScreenShot.h"

namespace app {

namespace {
constexpr const char* kScreenshotKeyObject = "ScreenshotKey";
}

// An empty path means no directory was given. main calls this for the prefs command too, so that
// command and a game run work on the same directory.
std::filesystem::path data_dir_for(const AppOptions& o) {
    return o.data_dir.empty() ? engine::PrefsStore::default_data_dir() : o.data_dir;
}

int start_scene(engine::Engine& engine, std::string scene, const std::string& recorded, std::string& started) {
    auto& scenes = engine.scenes();
    if (scene.empty()) scene = recorded;
    if (scene.empty() && !scenes.build_list().empty()) scene = scenes.build_list()[0];
    if (scenes.build_index_of(scene) < 0) {
        std::cerr << "velmora: unknown scene \"" << scene << "\" (not in the build list)\n";
        return 2;
    }
    // G saves a screenshot in every scene: one keeper of the key for the run.
    if (!engine.find_any(kScreenshotKeyObject)) {
        // Marked to survive loads before the first load below. The find_any check keeps a second
        // call from making a duplicate.
        auto& key = engine.create_object(kScreenshotKeyObject);
        key.set_keep_across_loads(true);
        key.add_component<game::takeScreenShot>();
    }
    scenes.load_scene(scene);
    // Carries the load out now rather than in a later frame, so the name check below can see
    // whether it worked.
    scenes.process_pending();
    if (scenes.active_name() != scene) {
        std::cerr << "velmora: scene \"" << scene << "\" failed to load\n";
        for (auto& e : scenes.last_errors()) std::cerr << "  " << e.text() << "\n";
        return 3;
    }
    started = scene;
    return 0;
}

std::unique_ptr<engine::Engine> make_engine(const AppOptions& o, bool headless, std::string& error) {
    EngineSetup setup;
    setup.content_dir = o.content_dir;
    setup.headless = headless;
    setup.data_dir = data_dir_for(o);
    setup.analytics.data_dir = setup.data_dir;
    setup.ads.auto_close = headless;
    setup.ads.draw_overlay = !headless;
    std::string env_error;
    // Read before the options, which write to the same setup.device, so that an option can replace
    // a value taken from the environment.
    if (!engine::read_device_environment(setup.device, env_error)) {
        error = env_error;
        return nullptr;
    }
    for (auto& [opt, value] : o.layer_options) {
        // A parser returns true when the option is its own: a filled err then means a bad value,
        // an empty one means done. False with an empty err offers the option to the next layer.
        // The device layer is the last, so its false ends the build.
        std::string err;
        if (platform::ads::parse_ads_option(opt, value, setup.ads, err)) {
            if (!err.empty()) return error = err, nullptr;
            continue;
        }
        if (!err.empty()) return error = err, nullptr;
        if (platform::analytics::parse_analytics_option(opt, value, setup.analytics, err)) {
            if (!err.empty()) return error = err, nullptr;
            continue;
        }
        if (!err.empty()) return error = err, nullptr;
        if (!engine::parse_device_option(opt, value, setup.device, err)) return error = err, nullptr;
    }
    return build_engine(setup, error);
}

EngineSetup test_setup(const std::filesystem::path& content_dir) {
    EngineSetup setup;
    setup.content_dir = content_dir;
    setup.headless = true;
    setup.ads.auto_close = true;
    setup.ads.draw_overlay = false;
    return setup;
}

std::unique_ptr<engine::Engine> build_engine(const EngineSetup& setup, std::string& error) {
    engine::EngineConfig cfg;
    cfg.content_dir = setup.content_dir;
    cfg.headless = setup.headless;
    auto e = std::make_unique<engine::Engine>(cfg);
    auto& prefs = e->add_module<engine::PrefsStore>();
    if (!setup.data_dir.empty()) prefs.open(setup.data_dir);
    auto& dev = e->add_module<engine::DeviceServices>(setup.device);
    auto& input = e->add_module<engine::input::InputModule>();
    auto& ui = e->add_module<engine::ui::UiModule>();
    // The UI lays out for the screen the device reports, and tilt reads the
    // device's accelerometer when it reports one.
    ui.set_screen_size_source([&dev] { return glm::vec2(float(dev.width()), float(dev.height())); });
    // An exactly zero vector counts as no reading: (0, 0, 0) gives nothing, while (0, -1, 0) is
    // passed on. The closure refers to a module the engine owns, so it must not be called once the
    // engine is gone.
    input.set_accelerometer_source([&dev]() -> std::optional<glm::vec3> {
        const glm::vec3 a = dev.acceleration();
        if (a == glm::vec3(0.0f)) return std::nullopt;
        return a;
    });
    e->add_module<engine::physics::PhysicsModule>();
    e->add_module<engine::audio::AudioModule>(setup.headless);
    e->add_module<platform::analytics::AnalyticsModule>(setup.analytics);
    e->add_module<platform::ads::AdsModule>(setup.ads);
    game::options::apply(*e);
    if (setup.load_build_list && !e->scenes().load_build_list()) {
        // Names the engine's own folder, because setup.content_dir may be empty.
        error = "content build list could not be read (" + (e->content_dir() / "build.json").string() + ")";
        return nullptr;
    }
    return e;
}

}  // namespace app
