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
};

// Known bots by name; null when none has that name.
std::unique_ptr<Bot> make_bot(const std::string& name);
// Bots register themselves from their own source file.
bool register_bot(const std::string& name, std::function<std::unique_ptr<Bot>()> make);

}  // namespace app
