#pragma once
#include <memory>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/device/device_services.h"
#include "engine/input/input_module.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/ui_module.h"

namespace shell_test {

// An engine with the modules the shell talks to (memory-only saved state,
// test device, silent audio) over the real content folder.
struct ShellWorld {
    std::unique_ptr<engine::Engine> engine;
    engine::PrefsStore* prefs = nullptr;
    engine::DeviceServices* device = nullptr;
    engine::audio::AudioModule* audio = nullptr;

    explicit ShellWorld(engine::DeviceOverrides overrides = {}) {
        engine::EngineConfig cfg;
        cfg.content_dir = VELMORA_SOURCE_DIR "/content";
        engine = std::make_unique<engine::Engine>(cfg);
        prefs = &engine->add_module<engine::PrefsStore>();
        device = &engine->add_module<engine::DeviceServices>(overrides);
        engine->add_module<engine::input::InputModule>();
        engine->add_module<engine::ui::UiModule>();
        audio = &engine->add_module<engine::audio::AudioModule>(true);
        engine->scenes().load_build_list();
    }
    void load(const char* scene) {
        engine->scenes().load_scene(scene);
        engine->frame(1.0 / 60);
    }
    void run(double seconds) {
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) engine->frame(1.0 / 60);
    }
    bool shown(const char* path) const { return engine->find(path) != nullptr; }
};

}  // namespace shell_test
