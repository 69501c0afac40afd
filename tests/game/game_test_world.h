#pragma once
#include <functional>
// What the game's component fixtures share: the build list, a private
// content folder per test, and an engine with every module the game uses.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"

namespace game_test {

// The project's scene list, in build-index order, as content/build.json has it.
inline const std::vector<std::string>& build_names() {
    static const std::vector<std::string> names = [] {
        std::string error;
        auto list = engine::read_build_list(std::filesystem::path(VELMORA_SOURCE_DIR) / "content", error);
        if (!list) throw std::runtime_error(error);
        return *list;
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

// The drivers' headless engine over `content_dir` (every module the game
// talks to, saved state and analytics kept in memory), with the project's
// build list. The log starts empty.
// `edit` may change the set-up first (an ads service with its own fill, say).
inline std::unique_ptr<engine::Engine> make_game_engine(const std::filesystem::path& content_dir,
                                                        const std::function<void(app::EngineSetup&)>& edit = {}) {
    auto setup = app::test_setup(content_dir);
    setup.load_build_list = false;  // a scratch folder has the scenes but not the list
    if (edit) edit(setup);
    std::string error;
    auto eng = app::build_engine(setup, error);
    if (!eng) throw std::runtime_error(error);
    eng->scenes().set_build_list(build_names());
    engine::clear_log();
    return eng;
}

}  // namespace game_test
