#pragma once
// What the game's component fixtures share: the build list, a private
// content folder per test, and an engine with every module the game uses.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/device/device_services.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_module.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/ui_module.h"
#include "platform/analytics_sdk/analytics_module.h"

namespace game_test {

// The project's scene list, in build-index order.
inline const std::vector<std::string>& build_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"Splash",  "Menu",    "Level1", "Level9",  "Level9B", "Level9C", "Level2",
                                      "Level2B", "Level3",  "Level4", "Level14", "Level15", "Level5",  "Level10",
                                      "Level6",  "Level11", "Level7", "Level12", "Level8",  "Level13"};
        for (int i = 1; i <= 10; ++i) n.push_back("Newlevel" + std::to_string(i));
        return n;
    }();
    return names;
}

// A fresh folder under the temp directory with the project's config, the
// content folders named, and an empty stand-in for every scene of the build
// list, so a test can see where a scene switch led. The caller removes it.
inline std::filesystem::path make_scratch_content(std::string_view tag, std::initializer_list<const char*> folders) {
    namespace fs = std::filesystem;
    static int serial = 0;
    const fs::path source = VELMORA_SOURCE_DIR;
    const fs::path dir = fs::temp_directory_path() / ("velmora-" + std::string(tag) + "-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(++serial));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    for (const char* folder : folders) fs::copy(source / "content" / folder, dir / folder, fs::copy_options::recursive);
    fs::copy_file(source / "content/config.json", dir / "config.json");
    for (auto& name : build_names()) std::ofstream(dir / "scenes" / (name + ".json")) << R"({"objects": []})";
    return dir;
}

// A headless engine over `content_dir` with the modules the game talks to:
// saved state, input, UI, physics, analytics kept in memory, the test
// device and silent audio. The log starts empty.
inline std::unique_ptr<engine::Engine> make_game_engine(const std::filesystem::path& content_dir) {
    engine::EngineConfig cfg;
    cfg.content_dir = content_dir;
    cfg.headless = true;
    auto eng = std::make_unique<engine::Engine>(cfg);
    eng->add_module<engine::PrefsStore>();
    eng->add_module<engine::input::InputModule>();
    eng->add_module<engine::ui::UiModule>();
    eng->add_module<engine::physics::PhysicsModule>();
    eng->add_module<platform::analytics::AnalyticsModule>();
    eng->add_module<engine::DeviceServices>();
    eng->add_module<engine::audio::AudioModule>(true);
    eng->scenes().set_build_list(build_names());
    engine::clear_log();
    return eng;
}

}  // namespace game_test
