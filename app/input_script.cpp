/*
 * Reads a timed input script and plays it into an engine. load_input_script reads the file, and
 * parse_input_script splits each line into words, checks them and returns commands sorted by time.
 * A ScriptPlayer then walks that list with one index, and the run loop calls apply_due with a time
 * that must not go backwards. Mistakes in the text are refused before anything runs, while a
 * command that finds no target during play logs a warning and the run goes on.
 */
#include "app/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/state_probe.h"
#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/device/device_services.h"
#include "engine/input/input_module.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/gui_recorder.h"
#include "engine/ui/ui_script.h"

namespace app {
namespace {

// Splits a line into words; "double quoted" words may hold spaces.
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& err) {
    // A quote opens a quoted word only at the start of a word, and there is no escape for a quote
    // inside it. A # starts a comment even in the middle of a bare word, so a path holding one
    // needs quotes: `a#b` gives `a`, `"a#b"` gives `a#b`. An empty pair of quotes gives an empty
    // word.
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        if (line[i] == '"') {
            auto end = line.find('"', i + 1);
            if (end == std::string::npos) {
                err = "unterminated quote";
                return false;
            }
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        auto end = i;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) && line[end] != '#') ++end;
        out.push_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

// The whole word must be a number, so "5s" fails because strtod stops before the end. The isfinite
// test refuses "inf" and "nan", which strtod accepts, and also "1e999", which overflows to
// infinity.
bool number(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(v);
}

// Stricter than number(): from_chars takes no leading space or plus sign and reports values too
// large for an int. On false, v may still have changed, as "12x" stores 12 before the end check
// fails, so callers must not use it then.
bool integer(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::optional<std::vector<ScriptCommand>> parse_input_script(const std::string& text, ScriptError& error) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    // Captures n by reference, so the error names the line being read when it is called.
    auto fail = [&](std::string msg) {
        error = {n, std::move(msg)};
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++n;
        // getline leaves the carriage return of a Windows line ending in place, so it is dropped
        // here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w;
        std::string err;
        if (!tokenize(line, w, err)) return fail(err);
        // Blank lines and pure comments give no words. They are skipped but still counted in n,
        // which keeps reported line numbers equal to those in the file.
        if (w.empty()) continue;
        if (w[0] != "at" || w.size() < 3) return fail("expected: at <seconds> <command> ...");
        ScriptCommand c;
        c.line = n;
        if (!number(w[1], c.at) || c.at < 0) return fail("bad time \"" + w[1] + "\" (seconds, 0 or more)");
        const std::string& cmd = w[2];
        auto args = std::vector<std::string>(w.begin() + 3, w.end());
        // Checks for an exact count, so surplus words are an error too. It fills `error` itself,
        // and the caller only has to return nothing.
        auto need = [&](std::size_t k, const char* usage) -> bool {
            if (args.size() != k) {
                error = {n, std::string("usage: at <seconds> ") + usage};
                return false;
            }
            return true;
        };
        double v = 0;
        if (cmd == "click" || cmd == "tap" || cmd == "gui-click" || cmd == "scene") {
            if (!need(1, (cmd + " \"<path>\"").c_str())) return std::nullopt;
            // The last choice can only be "scene", because the condition above lets just these
            // four words in. A word added there needs its own case here.
            c.kind = cmd == "click" ? ScriptCommand::Kind::Click
                     : cmd == "tap" ? ScriptCommand::Kind::Tap
                     : cmd == "gui-click" ? ScriptCommand::Kind::GuiClick
                                          : ScriptCommand::Kind::Scene;
            c.target = args[0];
        } else if (cmd == "key") {
            if (!need(2, "key down|up <code>")) return std::nullopt;
            if (args[0] != "down" && args[0] != "up") return fail("key wants \"down\" or \"up\", not \"" + args[0] + "\"");
            if (!integer(args[1], c.key) || c.key < 0) return fail("bad key code \"" + args[1] + "\"");
            c.kind = args[0] == "down" ? ScriptCommand::Kind::KeyDown : ScriptCommand::Kind::KeyUp;
        } else if (cmd == "axis" || cmd == "pedal") {
            if (!need(2, (cmd + " <name> <value>").c_str())) return std::nullopt;
            if (!number(args[1], v)) return fail("bad value \"" + args[1] + "\"");
            if (cmd == "axis" && args[0] != "Horizontal" && args[0] != "Vertical")
                return fail("unknown axis \"" + args[0] + "\" (Horizontal or Vertical)");
            c.kind = cmd == "axis" ? ScriptCommand::Kind::Axis : ScriptCommand::Kind::Pedal;
            c.target = args[0];
            // Values out of range are pulled in, not refused: 3 becomes 1. A pedal may still hold
            // a negative value here; apply() raises it to 0.
            c.value = float(std::clamp(v, -1.0, 1.0));
        } else if (cmd == "tilt") {
            if (!need(1, "tilt <value>")) return std::nullopt;
            if (!number(args[0], v)) return fail("bad value \"" + args[0] + "\"");
            c.kind = ScriptCommand::Kind::Tilt;
            c.value = float(std::clamp(v, -1.0, 1.0));
        } else if (cmd == "slider") {
            if (!need(2, "slider \"<path>\" <value>")) return std::nullopt;
            if (!number(args[1], v)) return fail("bad value \"" + args[1] + "\"");
            c.kind = ScriptCommand::Kind::Slider;
            c.target = args[0];
            // Unlike axis, pedal and tilt, this is not clamped to -1..1, since a slider has a
            // range of its own.
            c.value = float(v);
        } else if (cmd == "app") {
            if (!need(1, "app pause|resume")) return std::nullopt;
            if (args[0] != "pause" && args[0] != "resume") return fail("app wants \"pause\" or \"resume\"");
            c.kind = args[0] == "pause" ? ScriptCommand::Kind::AppPause : ScriptCommand::Kind::AppResume;
        } else if (cmd == "dump") {
            if (args.empty()) return fail("usage: at <seconds> dump \"<path>\"|* [field ...]");
            c.kind = ScriptCommand::Kind::Dump;
            c.target = args[0];
            // With no words after the target the list stays empty, which means the dump names no
            // particular fields.
            c.fields.assign(args.begin() + 1, args.end());
        } else if (cmd == "prefs") {
            if (!need(3, "prefs set <key> <value>")) return std::nullopt;
            if (args[0] != "set") return fail("prefs wants \"set\", not \"" + args[0] + "\"");
            if (args[1].empty()) return fail("prefs set: empty key");
            c.kind = ScriptCommand::Kind::PrefsSet;
            c.target = args[1];
            // Kept as text; apply() decides whether it is stored as an integer or a string.
            c.text = args[2];
        } else if (cmd == "network") {
            if (!need(1, "network off|on")) return std::nullopt;
            if (args[0] != "off" && args[0] != "on") return fail("network wants \"off\" or \"on\"");
            c.kind = args[0] == "off" ? ScriptCommand::Kind::NetworkOff : ScriptCommand::Kind::NetworkOn;
        } else if (cmd == "pointer") {
            if (!need(3, "pointer <x> <y> down|up")) return std::nullopt;
            double x = 0, y = 0;
            // Points outside the screen pass, negative ones included. Only a coordinate beyond a
            // million either way is refused.
            if (!number(args[0], x) || !number(args[1], y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
                return fail("bad pointer position \"" + args[0] + " " + args[1] + "\" (screen pixels)");
            if (args[2] != "down" && args[2] != "up") return fail("pointer wants \"down\" or \"up\", not \"" + args[2] + "\"");
            c.kind = args[2] == "down" ? ScriptCommand::Kind::PointerDown : ScriptCommand::Kind::PointerUp;
            c.value = float(x);
            c.y = float(y);
        } else if (cmd == "quit") {
            if (!need(0, "quit")) return std::nullopt;
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command \"" + cmd + "\"");
        }
        out.push_back(std::move(c));
    }
    // Lines may stand in any order in the file. The sort must be stable so that commands with
    // equal times keep their written order, such as a key down and a key up both at 1; swapped,
    // the key would stay down.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.at < b.at; });
    return out;
}

std::optional<ScriptPlayer> load_input_script(const std::filesystem::path& file, std::string& error) {
    std::string text;
    // An empty result means success; otherwise it holds the reason, which goes into the message.
    if (auto why = engine::read_file_capped(file, engine::file_caps::kScript, text); !why.empty()) {
        error = "cannot read input script " + file.string() + ": " + why;
        return std::nullopt;
    }
    ScriptError err;
    auto cmds = parse_input_script(text, err);
    if (!cmds) {
        error = err.text(file.string());
        return std::nullopt;
    }
    return ScriptPlayer(std::move(*cmds));
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

// Applies commands in order from next_ on, which moves forward before each one runs, so none is
// played twice. The 1e-9 allows for rounding in the summed time: a command at 1 is still due when
// `now` is 0.9999999999999999. A time step that spans several commands plays them all in this one
// call.
bool ScriptPlayer::apply_due(engine::Engine& engine, double now) {
    while (next_ < commands_.size() && commands_[next_].at <= now + 1e-9 && !quit_) apply(engine, commands_[next_++]);
    return !quit_;
}

void ScriptPlayer::apply(engine::Engine& engine, const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    // Null when the engine has no input module; key, axis, pedal, tilt and pointer commands then
    // do nothing and log no warning.
    auto* input = engine.module<engine::input::InputModule>();
    const std::string where = "input script line " + std::to_string(c.line) + ": ";
    switch (c.kind) {
        case K::Click:
            if (!engine::ui::click(engine, c.target)) engine::log_warning(where + "click \"" + c.target + "\" did nothing");
            break;
        case K::Slider:
            if (!engine::ui::set_slider(engine, c.target, c.value))
                engine::log_warning(where + "slider \"" + c.target + "\" did nothing");
            break;
        case K::Tap: {
            // A tap skips the click helper and calls the pointer-down handler directly on the
            // object's components. Those that are inactive or disabled are passed over.
            engine::SceneObject* o = engine.find(c.target);
            if (!o) {
                engine::log_warning(where + "tap \"" + c.target + "\": no active object");
                break;
            }
            for (auto& comp : o->components())
                if (comp->is_active_and_enabled()) engine.call(*comp, "on_pointer_down", [&] { comp->on_pointer_down(); });
            break;
        }
        case K::GuiClick:
            if (gui_) gui_->click(c.target);
            else engine::log_warning(where + "gui-click: no GUI pass in this run");
            break;
        case K::KeyDown:
        case K::KeyUp:
            if (input) input->key_event(c.key, c.kind == K::KeyDown);
            break;
        case K::Axis:
            if (input) input->set_axis_override(c.target, c.value);
            break;
        case K::Pedal:
            // A pedal has no negative side, so a script value of -0.5 arrives as 0.
            if (input) input->set_pedal_override(c.target, std::max(0.0f, c.value));
            break;
        case K::Tilt:
            if (input) input->set_tilt_override(c.value);
            break;
        case K::AppPause: engine.send_app_pause(true); break;
        case K::AppResume: engine.send_app_pause(false); break;
        case K::Scene: engine.scenes().load_scene(c.target); break;
        case K::Dump: {
            std::string err;
            // A dump that cannot be written is only a warning and does not change how the script
            // goes on.
            if (!write_probe(probe_lines(engine, c.target, c.fields), dump_file_, err)) engine::log_warning(where + err);
            break;
        }
        case K::PrefsSet: {
            auto* prefs = engine.module<engine::PrefsStore>();
            if (!prefs) {
                engine::log_warning(where + "prefs set: no saved state in this run");
                break;
            }
            int v = 0;
            // Text that is wholly an integer is stored as one, so "007" becomes the number 7.
            // "1.5", "+5" and an empty word stay strings, as does a number too large for an int.
            if (integer(c.text, v))
                prefs->set_int(c.target, v);
            else
                prefs->set_string(c.target, c.text);
            break;
        }
        case K::NetworkOff:
        case K::NetworkOn:
            if (auto* device = engine.module<engine::DeviceServices>())
                device->set_reachability(c.kind == K::NetworkOn ? engine::NetworkReachability::ViaLocalArea
                                                                : engine::NetworkReachability::NotReachable);
            break;
        case K::PointerDown:
        case K::PointerUp:
            if (input)
                input->pointer_event(engine::input::kMousePointer, c.value, c.y,
                                     c.kind == K::PointerDown ? engine::input::PointerPhase::Down
                                                              : engine::input::PointerPhase::Up);
            break;
        // Stops the loop in apply_due, so later commands do not run even if they are due at the
        // same time. The false it then returns makes run_headless leave its loop.
        case K::Quit: quit_ = true; break;
    }
}

}  // namespace app
