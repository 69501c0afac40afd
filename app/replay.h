#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/immediate_gui.h"

namespace engine {
class Engine;
}

namespace app {

// One input event as the desktop driver hands it to the engine. Recording
// and playback go through the same apply_event(), so a replay feeds the
// engine exactly what the live session fed it.
struct ReplayEvent {
    enum class Kind {
        Key,
        Pointer,
        CancelPointers,
        PadConnected,
        PadAxis,
        PadButton,
        ReleaseAll,
        Pause,
        Screen,
        Network
    };
    Kind kind = Kind::Key;
    int a = 0;           // key code, pointer id, pad index, paused flag, screen width
    int b = 0;           // pad axis/button, pointer phase (0 down, 1 move, 2 up), screen height
    float x = 0, y = 0;  // pointer position, axis value
    bool down = false;
};

struct ReplayFrame {
    double dt = 0;
    std::vector<ReplayEvent> events;  // delivered before the frame runs
};

// A recorded session, as plain text, one item a line:
//
//   velmora-replay 1
//   scene Menu                 the scene the session started in
//   screen 1280 720            drawable size (also when it changes)
//   key 119 1                  key code down (1) / up (0)
//   pointer 0 640 360 down     pointer id, x, y (pixels, top-left), down|move|up
//   cancel                     every pointer press ends
//   pad-connected 0 1          pad index, connected
//   pad-axis 0 1 -0.5          pad, axis, value
//   pad-button 0 3 1           pad, button, down
//   release                    everything held is dropped (focus lost)
//   pause 1                    app sent to the background (1) / back (0)
//   network 0                  the internet became unreachable (1: reachable)
//   frame 0.016666666666666666 one frame with this real delta; the lines
//                              above it since the last frame belong to it
//
// Numbers are written so that they read back bit for bit.
struct Replay {
    std::string scene;
    std::vector<ReplayFrame> frames;
};

std::optional<Replay> parse_replay(const std::string& text, std::string& error);
std::optional<Replay> load_replay(const std::filesystem::path& file, std::string& error);
std::string format_event(const ReplayEvent& e);

// Hands one event to the engine's input module (or the app-pause callback,
// the screen size of the UI and input layers, or the device services: the
// back key is Escape, reachability comes from network events).
void apply_event(engine::Engine& engine, const ReplayEvent& e);

// Per-frame device state that follows the input layer (the acceleration),
// set before each frame by the desktop loop and by a replay alike.
void sync_device_with_input(engine::Engine& engine);

// Writes a replay as the session goes; each frame is flushed, so a session
// that ends badly still leaves everything up to its last frame.
class ReplayRecorder {
public:
    ~ReplayRecorder();
    bool open(const std::filesystem::path& file, const std::string& scene, std::string& error);
    bool is_open() const { return file_ != nullptr; }
    void event(const ReplayEvent& e);
    void frame(double dt);
    void close();

private:
    std::FILE* file_ = nullptr;
};

// The immediate-mode GUI pass driven by replayed pointer presses, as the
// desktop runs it after each frame.
void run_gui_pass(engine::Engine& engine, engine::render::ImmediateGui& gui, float width, float height);

// Plays a replay frame by frame: events, engine.frame(dt), then the GUI pass.
class ReplayPlayer {
public:
    explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}
    // Runs the next frame; false when the replay is over.
    bool run_frame(engine::Engine& engine);
    // Only the input half, for a driver that runs the frame itself.
    bool apply_next(engine::Engine& engine, double& dt);
    bool finished() const { return next_ >= replay_.frames.size(); }
    const Replay& replay() const { return replay_; }
    std::size_t frames_played() const { return next_; }

private:
    Replay replay_;
    std::size_t next_ = 0;
    float width_ = 1280, height_ = 720;
    engine::render::ImmediateGui gui_;
};

}  // namespace app
