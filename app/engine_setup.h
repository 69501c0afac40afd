#pragma once
#include <memory>
#include <string>

#include "app/app_options.h"
#include "engine/device/device_services.h"
#include "platform/ads_sdk/ads_config.h"
#include "platform/analytics_sdk/analytics.h"

namespace engine {
class Engine;
}

namespace app {

// What an engine is built from: make_engine() fills it from the command line,
// test fixtures fill it directly, and both get the same engine.
struct EngineSetup {
    std::filesystem::path content_dir;  // empty: $VELMORA_CONTENT or ./content
    bool headless = true;
    // Saved state; empty keeps it in memory (tests).
    std::filesystem::path data_dir;
    engine::DeviceOverrides device;
    platform::ads::AdsConfig ads;
    platform::analytics::AnalyticsConfig analytics;
    // The content's build.json; a fixture with a content folder of its own may
    // set its list itself.
    bool load_build_list = true;
};

// Every module the game needs, in the order the frame runs them. Null with
// `error` set when the build list cannot be read.
std::unique_ptr<engine::Engine> build_engine(const EngineSetup& setup, std::string& error);

// The set-up a headless test runs with: no saved state on disk, ads that
// close themselves, the default test device.
EngineSetup test_setup(const std::filesystem::path& content_dir);

// Builds an engine with every module the game needs, configured from the
// command line. Headless and desktop runs differ only in `headless`
// (silent audio, no renderer); the desktop driver adds its own modules.
// Returns null with `error` set when an option's value is rejected by the
// layer that owns it.
std::unique_ptr<engine::Engine> make_engine(const AppOptions& options, bool headless, std::string& error);

// Loads the scene a run starts in: `requested`, else `recorded` (a replay's),
// else the first of the build list. 0 when it is up, else the exit status
// (2 not in the build list, 3 failed to load) after one clear line on stderr.
int start_scene(engine::Engine& engine, std::string requested, const std::string& recorded, std::string& started);

// The data directory in use (--data-dir, else the default one).
std::filesystem::path data_dir_for(const AppOptions& options);

}  // namespace app
