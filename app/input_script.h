#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
namespace ui {
class GuiRecorder;
}
}  // namespace engine

namespace app {

// One line of a headless input script:  at <seconds> <command> [args]
struct ScriptCommand {
    enum class Kind {
        Click, KeyDown, KeyUp, Axis, Slider, Tap, GuiClick, AppPause, AppResume, Scene, Pedal, Tilt, Quit,
        Dump, PrefsSet, NetworkOff, NetworkOn, PointerDown, PointerUp
    };
    double at = 0;        // seconds of unscaled time since the scene started
    Kind kind = Kind::Quit;
    std::string target;   // object path ("*": every active root), axis/pedal name, GUI label, scene name or key
    int key = 0;
    float value = 0;      // also the pointer's x
    float y = 0;          // the pointer's y (screen pixels, origin top left)
    std::string text;     // the value a prefs set writes
    std::vector<std::string> fields;  // the component fields a dump is limited to
    int line = 0;
};

struct ScriptError {
    int line = 0;
    std::string message;
    std::string text(const std::string& file) const { return file + ":" + std::to_string(line) + ": " + message; }
};

// Parses the whole script; the first bad line stops it with an error naming the line.
std::optional<std::vector<ScriptCommand>> parse_input_script(const std::string& text, ScriptError& error);

// Plays commands against an engine as unscaled time passes.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptCommand> commands);
    // Runs every command due at or before `now` (seconds since start); false once `quit` ran.
    bool apply_due(engine::Engine& engine, double now);
    bool finished() const { return next_ >= commands_.size(); }
    bool quit() const { return quit_; }
    // Where `gui-click` presses go (the headless GUI pass).
    void set_gui(engine::ui::GuiRecorder* gui) { gui_ = gui; }
    // Where `dump` lines go (--dump FILE); empty: the log.
    void set_dump_file(std::filesystem::path file) { dump_file_ = std::move(file); }

private:
    void apply(engine::Engine& engine, const ScriptCommand& c);
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    bool quit_ = false;
    engine::ui::GuiRecorder* gui_ = nullptr;
    std::filesystem::path dump_file_;
};

// Reads and parses a script file; nothing, with one clear line in `error`
// (the file and line at fault), when it can't.
std::optional<ScriptPlayer> load_input_script(const std::filesystem::path& file, std::string& error);

}  // namespace app
