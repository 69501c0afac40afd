// Scene files from anywhere: parse, expand prefabs against the real content,
// build into an engine and run a frame. Nothing may crash or leak, and every
// refusal must come from the loader's checks, not from its last-resort guard.
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "tests/fuzz/scene_mutator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::set_log_echo(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::EngineConfig cfg;
    cfg.content_dir = VELMORA_SOURCE_DIR "/content";
    engine::Engine e(cfg);
    std::vector<engine::LoadError> errors;
    // A lower object limit than the game's keeps each input quick; the code that enforces it is the same.
    engine::scene_loader::Limits limits;
    limits.max_objects = 5000;
    auto doc = engine::scene_loader::parse_text(cfg.content_dir, text, "scenes/Fuzz.json", errors, limits);
    if (doc && engine::scene_loader::build(e, *doc, errors)) e.frame(1.0 / 60);
    // Only the guard's own refusals start with its marker; a message may quote
    // a hostile key that happens to contain the same words.
    for (auto& err : errors)
        if (err.message.starts_with(engine::scene_loader::kUnexpectedError)) __builtin_trap();
    engine::clear_log();
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
    return mutate_scene_json(data, size, max_size, seed);
}
