#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/module.h"

namespace engine {

// What the game may ask of the app about the level attempt it records: to
// play it back (after the current frame) and to save it as a replay file.
// Only a driver that records attempts adds one; the game hides its replay
// buttons when there is none.
class ReplayDesk : public EngineModule {
public:
    std::function<bool()> has_attempt;
    std::function<void()> watch;
    // The file written, or nothing with `error` set.
    std::function<std::optional<std::filesystem::path>(std::string& error)> save;

    bool available() const { return has_attempt && has_attempt(); }
};

}  // namespace engine
