#pragma once
// Runs the real game (every module, the shipped content) headless for the
// reliability suites, each engine with its own empty data directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/bots.h"

namespace engine {
class Engine;
}

namespace reliability {

std::filesystem::path content_dir();
// The scene names of content/build.json, in build order (empty when unreadable).
std::vector<std::string> build_list();
// Position in the build list, -1 when not listed.
int build_index(const std::string& scene);
// The scenes after the splash and the menu.
std::vector<std::string> level_list();

// An empty data directory, removed again with the object.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A fresh game engine as the headless app builds it; null with `error` set.
// `layer_options` are command-line options of the device, ads and analytics
// layers, e.g. {"--platform", "android"}.
std::unique_ptr<engine::Engine> make_game(const std::filesystem::path& data_dir, std::string& error,
                                          std::vector<std::pair<std::string, std::string>> layer_options = {});
// Requests the scene and performs the switch; false when it did not become active.
bool enter_scene(engine::Engine& e, const std::string& scene, std::string& error);

// Every scene of the build list, then the extra playthroughs some levels ship
// ("Level1.rewind" for tests/playthrough/Level1.rewind.json).
std::vector<std::string> scenes_and_playthroughs();
// "Level1.rewind" -> "Level1".
std::string scene_of(const std::string& playthrough);
// tests/playthrough/<name>.json when it exists, else "".
std::filesystem::path plan_file(const std::string& playthrough);
// The playthrough's plan when the level ships one, else the seeded monkey.
std::unique_ptr<app::Bot> playthrough_bot(const std::string& playthrough);

// A gtest parameter name for a scene name (letters, digits and '_' only).
std::string param_name(const ::testing::TestParamInfo<std::string>& info);

// "" when every transform and every body is finite, else a line naming the
// first object and value that is not.
std::string first_non_finite(const engine::Engine& e);

}  // namespace reliability
