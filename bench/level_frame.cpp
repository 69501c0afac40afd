// What one headless frame of a real level costs: the engine the drivers
// build, the level as shipped, nobody touching the controls.
//
//   level_frame [--scene NAME] [--frames N]
//
// Prints the wall time per frame. For instruction counts, run it under
// callgrind collecting only the measured frames (see docs/perf/core_frame.md):
//   valgrind --tool=callgrind --toggle-collect='*measured_frames*' level_frame
// and divide the total by the frame count it prints.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app_options.h"
#include "app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

// Not inlined, so that callgrind can collect exactly these frames.
[[gnu::noinline]] void measured_frames(engine::Engine& e, int frames) {
    for (int i = 0; i < frames; ++i) e.frame(1.0 / 60);
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene = "Level4";
    int frames = 600;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--scene")
            scene = argv[i + 1];
        else if (a == "--frames")
            frames = std::max(1, std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr, "usage: level_frame [--scene NAME] [--frames N]\n");
            return 2;
        }
    }
    engine::set_log_echo(false);
    const auto data = std::filesystem::temp_directory_path() / ("velmora-level-frame-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);

    app::AppOptions o;
    o.headless = true;
    o.content_dir = std::filesystem::path(VELMORA_SOURCE_DIR) / "content";
    o.data_dir = data;
    std::string error, started;
    auto e = app::make_engine(o, true, error);
    if (!e) {
        std::fprintf(stderr, "level_frame: %s\n", error.c_str());
        return 2;
    }
    if (int rc = app::start_scene(*e, scene, "", started); rc != 0) return rc;
    // Past the first frames: starts, the first physics settling, the intro.
    for (int i = 0; i < 120; ++i) e->frame(1.0 / 60);

    const auto t0 = std::chrono::steady_clock::now();
    measured_frames(*e, frames);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("scene: %s\nframes: %d\nobjects: %zu\nus_per_frame: %.1f\n", scene.c_str(), frames, e->object_count(),
                1000.0 * ms / frames);
    e.reset();
    std::filesystem::remove_all(data);
    return 0;
}
