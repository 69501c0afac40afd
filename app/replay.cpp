/*
 * Records a run's input as text and plays it back into the engine. A recording is a header, an
 * optional scene and then frames, each made of its event lines closed by a "frame" line with the
 * time step. The recorder writes that form, the parser turns it into a Replay, and the player
 * applies a frame's events before stepping the engine by the recorded delta. Writer and parser
 * must agree on every word and field order.
 */
#include "app/replay.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/device/device_services.h"
#include "engine/input/input_module.h"
#include "engine/input/key_codes.h"
#include "engine/ui/ui_module.h"

namespace app {

namespace {

const char* phase_name(int p) { return p == 0 ? "down" : p == 1 ? "move" : "up"; }

// 17 significant digits are enough for a double to read back as exactly the same value, so a
// replayed frame steps by the recorded delta, not a rounded one.
std::string num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}
// Nine significant digits do the same for a float.
std::string numf(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

}  // namespace

// The text must stay readable by parse_replay: a new kind needs a case here, a branch there and
// one in apply_event. A pointer event with a=0, x=10.5, y=20, b=0 becomes "pointer 0 10.5 20
// down".
std::string format_event(const ReplayEvent& e) {
    using K = ReplayEvent::Kind;
    switch (e.kind) {
        case K::Key:
            return "key " + std::to_string(e.a) + (e.down ? " 1" : " 0");
        case K::Pointer:
            return "pointer " + std::to_string(e.a) + " " + numf(e.x) + " " + numf(e.y) + " " + phase_name(e.b);
        case K::CancelPointers:
            return "cancel";
        case K::PadConnected:
            return "pad-connected " + std::to_string(e.a) + (e.down ? " 1" : " 0");
        case K::PadAxis:
            return "pad-axis " + std::to_string(e.a) + " " + std::to_string(e.b) + " " + numf(e.x);
        case K::PadButton:
            return "pad-button " + std::to_string(e.a) + " " + std::to_string(e.b) + (e.down ? " 1" : " 0");
        case K::ReleaseAll:
            return "release";
        case K::Pause:
            return std::string("pause ") + (e.down ? "1" : "0");
        case K::Screen:
            return "screen " + std::to_string(e.a) + " " + std::to_string(e.b);
        case K::Network:
            return "network " + std::to_string(e.a ? 1 : 0);
    }
    return "";
}

// Events collect in pending until a "frame" line closes them, so "key 32 1" followed by "frame
// 0.02" yields one frame holding one event and a delta of 0.02. On failure the result is empty and
// error names the line.
std::optional<Replay> parse_replay(const std::string& text, std::string& error) {
    Replay r;
    ReplayFrame pending;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    bool header = false;
    auto fail = [&](const std::string& why) -> std::optional<Replay> {
        error = "line " + std::to_string(n) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++n;
        // A '#' starts a comment anywhere in a line, and blank lines are skipped before the header
        // test, so both may come ahead of the header. They still count in the line numbers of
        // errors.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ls(line);
        std::string word;
        if (!(ls >> word)) continue;
        if (!header) {
            int version = 0;
            if (word != "velmora-replay" || !(ls >> version))
                return fail("not a replay file (expected \"velmora-replay 1\")");
            if (version != 1) return fail("replay version " + std::to_string(version) + " is not supported");
            header = true;
            continue;
        }
        ReplayEvent e;
        using K = ReplayEvent::Kind;
        bool ok = true;
        int flag = 0;
        if (word == "scene") {
            ok = bool(ls >> r.scene);
        } else if (word == "frame") {
            double dt = 0;
            // Zero is a valid delta; negative and non-finite ones are refused before they can
            // reach the engine's clock.
            if (!(ls >> dt) || !std::isfinite(dt) || dt < 0) return fail("frame needs a delta >= 0");
            pending.dt = dt;
            r.frames.push_back(std::move(pending));
            // A moved-from frame has no guaranteed contents, so it is reset before the next
            // frame's events are added.
            pending = {};
        } else if (word == "key") {
            e.kind = K::Key;
            ok = bool(ls >> e.a >> flag);
            e.down = flag != 0;
        } else if (word == "pointer") {
            e.kind = K::Pointer;
            std::string ph;
            ok = bool(ls >> e.a >> e.x >> e.y >> ph) && std::isfinite(e.x) && std::isfinite(e.y);
            e.b = ph == "down" ? 0 : ph == "move" ? 1 : ph == "up" ? 2 : -1;
            // Tested only when the fields were read, so a line that is too short falls through to
            // the "bad values" message instead of blaming the phase.
            if (ok && e.b < 0) return fail("pointer phase must be down, move or up");
        } else if (word == "cancel") {
            e.kind = K::CancelPointers;
        } else if (word == "pad-connected") {
            e.kind = K::PadConnected;
            ok = bool(ls >> e.a >> flag);
            e.down = flag != 0;
        } else if (word == "pad-axis") {
            e.kind = K::PadAxis;
            ok = bool(ls >> e.a >> e.b >> e.x) && std::isfinite(e.x);
        } else if (word == "pad-button") {
            e.kind = K::PadButton;
            ok = bool(ls >> e.a >> e.b >> flag);
            e.down = flag != 0;
        } else if (word == "release") {
            e.kind = K::ReleaseAll;
        } else if (word == "pause") {
            e.kind = K::Pause;
            ok = bool(ls >> flag);
            e.down = flag != 0;
        } else if (word == "network") {
            e.kind = K::Network;
            ok = bool(ls >> e.a);
        } else if (word == "screen") {
            e.kind = K::Screen;
            ok = bool(ls >> e.a >> e.b) && e.a > 0 && e.b > 0 && e.a <= 32768 && e.b <= 32768;
        } else {
            return fail("unknown item \"" + word + "\"");
        }
        if (!ok) return fail("bad values for \"" + word + "\"");
        // "scene" and "frame" have already changed the replay themselves; pushing e for them would
        // add a default event to the next frame.
        if (word != "scene" && word != "frame") pending.events.push_back(e);
    }
    if (!header) return fail("empty file, not a replay");
    // Trailing events without a frame never reached the engine when recorded.
    return r;
}

std::optional<Replay> load_replay(const std::filesystem::path& file, std::string& error) {
    std::string text;
    // A non-empty string is the reason the read failed, and it completes the sentence in the
    // message.
    if (auto why = engine::read_file_capped(file, engine::file_caps::kReplay, text); !why.empty()) {
        error = file.string() + ": cannot be read, it " + why;
        return std::nullopt;
    }
    auto r = parse_replay(text, error);
    if (!r) error = file.string() + ": " + error;
    return r;
}

void apply_event(engine::Engine& engine, const ReplayEvent& e) {
    using K = ReplayEvent::Kind;
    auto* in = engine.module<engine::input::InputModule>();
    auto* device = engine.module<engine::DeviceServices>();
    // Two switches because pause, network and screen events work without an input module. They
    // return here; the kinds below all need one.
    switch (e.kind) {
        case K::Pause:
            engine.send_app_pause(e.down);
            return;
        case K::Network:
            if (device)
                device->set_reachability(e.a ? engine::NetworkReachability::ViaLocalArea
                                             : engine::NetworkReachability::NotReachable);
            return;
        case K::Screen:
            // UI and input each hold a screen size, so both are told, each only if present.
            if (auto* ui = engine.module<engine::ui::UiModule>()) ui->set_screen_size({float(e.a), float(e.b)});
            if (in) in->set_screen_size({float(e.a), float(e.b)});
            return;
        default:
            break;
    }
    if (!in) return;
    switch (e.kind) {
        case K::Key:
            in->key_event(e.a, e.down);
            // The phone's back key is Escape on the desktop.
            if (device && (e.a == engine::input::key::Escape || e.a == engine::input::key::Back))
                device->set_back_key_held(e.down);
            break;
        case K::Pointer:
            // Phases are 0 down, 1 move and anything else up; the parser lets only 0 to 2 through.
            in->pointer_event(e.a, e.x, e.y,
                              e.b == 0   ? engine::input::PointerPhase::Down
                              : e.b == 1 ? engine::input::PointerPhase::Move
                                         : engine::input::PointerPhase::Up);
            break;
        case K::CancelPointers:
            in->pointer_cancel_all();
            break;
        case K::PadConnected:
            in->gamepad_connected(e.a, e.down);
            break;
        case K::PadAxis:
            in->gamepad_axis(e.a, e.b, e.x);
            break;
        case K::PadButton:
            in->gamepad_button(e.a, e.b, e.down);
            break;
        case K::ReleaseAll:
            in->release_all();
            break;
        default:
            break;
    }
}

// Copies the input module's acceleration to the device services. It belongs after a frame's events
// and before the engine steps, which is where apply_next puts it.
void sync_device_with_input(engine::Engine& engine) {
    auto* device = engine.module<engine::DeviceServices>();
    auto* in = engine.module<engine::input::InputModule>();
    if (device && in) device->set_acceleration(in->acceleration());
}

ReplayRecorder::~ReplayRecorder() { close(); }

bool ReplayRecorder::open(const std::filesystem::path& file, const std::string& scene, std::string& error) {
    // Closes a recording still open, so its handle is not lost when file_ is overwritten.
    close();
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) {
        error = file.string() + ": cannot be written";
        return false;
    }
    std::fprintf(file_, "velmora-replay 1\n");
    if (!scene.empty()) std::fprintf(file_, "scene %s\n", scene.c_str());
    return true;
}

// Does nothing while no file is open, so callers need not check. Events must be written before the
// frame call that ends their frame, since the parser attaches them to the next "frame" line.
void ReplayRecorder::event(const ReplayEvent& e) {
    if (file_) std::fprintf(file_, "%s\n", format_event(e).c_str());
}

void ReplayRecorder::frame(double dt) {
    if (!file_) return;
    std::fprintf(file_, "frame %s\n", num(dt).c_str());
    // Flushed every frame so that if the program dies, the frames completed so far are already
    // handed to the system.
    std::fflush(file_);
}

void ReplayRecorder::close() {
    if (file_) std::fclose(file_);
    // Cleared so that a second close, such as the destructor's after an explicit one, does
    // nothing.
    file_ = nullptr;
}

// Hands the GUI the positions of pointers pressed this frame, then lets the engine draw through
// it. run_frame calls it after engine.frame.
void run_gui_pass(engine::Engine& engine, engine::render::ImmediateGui& gui, float width, float height) {
    std::vector<glm::vec2> presses;
    if (auto* in = engine.module<engine::input::InputModule>())
        for (auto& p : in->pointers())
            if (p.pressed_this_frame) presses.push_back(p.position);
    gui.begin_pass(width, height, std::move(presses));
    engine.run_gui(gui);
}

// Returns false once the frames run out and leaves dt untouched. Otherwise it applies one frame's
// events and reports its delta without stepping the engine, which is left to the caller.
bool ReplayPlayer::apply_next(engine::Engine& engine, double& dt) {
    if (finished()) return false;
    const ReplayFrame& f = replay_.frames[next_++];
    for (auto& e : f.events) {
        // The size is remembered because run_frame passes it to the GUI pass, and it holds until
        // the next screen event.
        if (e.kind == ReplayEvent::Kind::Screen) {
            width_ = float(e.a);
            height_ = float(e.b);
        }
        apply_event(engine, e);
    }
    sync_device_with_input(engine);
    dt = f.dt;
    return true;
}

bool ReplayPlayer::run_frame(engine::Engine& engine) {
    double dt = 0;
    if (!apply_next(engine, dt)) return false;
    engine.frame(dt);
    run_gui_pass(engine, gui_, width_, height_);
    return true;
}

}  // namespace app
