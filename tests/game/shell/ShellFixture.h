/*
 * Builds one engine per test over the project's content folder and keeps borrowed pointers to the
 * modules that tests set up and inspect. Time moves only in frames of 1/60 s, so the test decides
 * when a scene starts and how long it runs.
 */
#pragma once
#include <memory>
#include <stdexcept>
#include <string>

#include "app/engine_setup.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/device/device_services.h"
#include "engine/input/input_module.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/ui_module.h"

namespace shell_test {

// The drivers' headless engine (memory-only saved state, the test device as
// overridden, silent audio) over the real content folder.
struct ShellWorld {
    std::unique_ptr<engine::Engine> engine;
    // Owned by engine, like the two pointers below, and valid only as long as it is.
    engine::PrefsStore* prefs = nullptr;
    engine::DeviceServices* device = nullptr;
    engine::audio::AudioModule* audio = nullptr;

    explicit ShellWorld(engine::DeviceOverrides overrides = {}) {
        auto setup = app::test_setup(VELMORA_SOURCE_DIR "/content");
        setup.device = overrides;
        std::string error;
        engine = app::build_engine(setup, error);
        if (!engine) throw std::runtime_error(error);
        prefs = engine->module<engine::PrefsStore>();
        device = engine->module<engine::DeviceServices>();
        audio = engine->module<engine::audio::AudioModule>();
    }
    void load(const char* scene) {
        engine->scenes().load_scene(scene);
        engine->frame(1.0 / 60);
    }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole
        // number loses none: run(4.9) gives 294 frames.
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) engine->frame(1.0 / 60);
    }
    // A hidden object counts as absent: find returns null for the loading veil once it has hidden
    // itself.
    bool shown(const char* path) const { return engine->find(path) != nullptr; }
};

}  // namespace shell_test
