// Scene files from anywhere: parse, expand prefabs against the real content,
// build into an engine and run a frame. Nothing may crash or leak.
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::set_log_echo(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::EngineConfig cfg;
    cfg.content_dir = VELMORA_SOURCE_DIR "/content";
    engine::Engine e(cfg);
    std::vector<engine::LoadError> errors;
    auto doc = engine::scene_loader::parse_text(cfg.content_dir, text, "scenes/Fuzz.json", errors);
    if (doc && engine::scene_loader::build(e, *doc, errors)) e.frame(1.0 / 60);
    for (auto& err : errors) (void)err.text();
    engine::clear_log();
    return 0;
}
