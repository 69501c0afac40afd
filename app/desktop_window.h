#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>

#include "app/replay.h"

struct SDL_Window;
typedef struct _SDL_GameController SDL_GameController;

namespace app {

// The SDL window and its GL context. Translates SDL events into replay
// events (the same ones a replay feeds back), tracks pause and fullscreen.
class DesktopWindow {
public:
    ~DesktopWindow();
    // False with `error` set when there is no display or no GL 3.3.
    bool open(int width, int height, bool fullscreen, std::string& error);

    // Drains SDL's queue. Events for the engine go to `sink`; window-level
    // keys (F11) are handled here. Returns false once the window was closed.
    bool poll(const std::function<void(const ReplayEvent&)>& sink);
    void swap();

    glm::ivec2 drawable_size() const;
    glm::ivec2 window_size() const;
    bool minimized() const { return minimized_; }
    // Off for a run that a bot or an input script drives: that run keeps the
    // clock of the headless run its plan was made on, so the window going to
    // the background (another window taking the focus) must not freeze it.
    void set_pauses_in_background(bool on) { pauses_in_background_ = on; }
    void toggle_fullscreen();
    void resize(int width, int height);
    // Strongest rumble the pads allow, or false when no pad can rumble.
    bool rumble(float strength, int milliseconds);
    SDL_Window* sdl_window() const { return window_; }

private:
    void emit_pause(const std::function<void(const ReplayEvent&)>& sink);
    glm::vec2 to_pixels(float x, float y) const;
    int pad_slot(int instance_id);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdl_up_ = false;
    bool minimized_ = false;
    bool focused_ = true;
    bool paused_sent_ = false;
    bool pauses_in_background_ = true;
    bool fullscreen_ = false;
    glm::ivec2 last_drawable_{0, 0};
    std::map<int, SDL_GameController*> pads_;  // instance id -> controller
    std::map<int, int> slots_;                 // instance id -> pad slot 0..3
};

}  // namespace app
