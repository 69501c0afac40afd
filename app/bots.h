#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace app {

// A bot drives a level through the engine's input layer, like a player.
class Bot {
public:
    virtual ~Bot() = default;
    // Called before every frame; false ends the run.
    virtual bool step(engine::Engine& engine, double now) = 0;
    // Once the run is over: empty when the bot did what it set out to do,
    // else why not (a step that timed out, an end never reached).
    virtual std::string failure() const { return {}; }
};

// Known bots by name; null when none has that name, or (with `error` set)
// when a plan cannot be used.
std::unique_ptr<Bot> make_bot(const std::string& name, std::string* error = nullptr);
// Bots register themselves from their own source file.
bool register_bot(const std::string& name, std::function<std::unique_ptr<Bot>()> make);

}  // namespace app
