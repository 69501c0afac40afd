#pragma once
#include <memory>
#include <string>

#include "app/app_options.h"

namespace engine {
class Engine;
}

namespace app {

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
