/*
 * Owns the SDL window, its GL context and the open gamepads, and turns SDL events into
 * ReplayEvents for the caller's sink. open() must succeed before the other calls are used; after
 * that poll() drains the event queue and swap() shows the finished picture. Positions leave here
 * in drawable pixels, whatever the window's own units. Window events only update the minimised and
 * focus flags, from which emit_pause() works out whether the app is paused. Gamepads are kept by
 * SDL instance id and reported by a slot from 0 to 3.
 */
#include "app/desktop_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/key_codes.h"

namespace app {

// Gamepads and the context go before the window, and SDL itself last, since the earlier calls need
// it running. Each part is tested, so this also cleans up after an open() that stopped halfway.
DesktopWindow::~DesktopWindow() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (sdl_up_) SDL_Quit();
}

bool DesktopWindow::open(int width, int height, bool fullscreen, std::string& error) {
    // The renderer draws straight into the back buffer when it needs no MSAA: it wants depth.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Keeps SDL from turning an interrupt or terminate signal into a quit event. It has to be set
    // before SDL_Init, which installs the handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display for a window (") + SDL_GetError() + "); set DISPLAY or use --headless";
        return false;
    }
    // Set only once SDL_Init has worked, and before any later failure, so the destructor calls
    // SDL_Quit exactly when there is something to shut down.
    sdl_up_ = true;
    // Gamepads are optional: a failure here is logged and the window still opens.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::log_info(std::string("desktop: no gamepad support (") + SDL_GetError() + ")");
    // The browser offers WebGL 2, which is OpenGL ES 3.0; the shaders follow (glsl_dialect.h).
#ifdef __EMSCRIPTEN__
    constexpr int kMajor = 3, kMinor = 0, kProfile = SDL_GL_CONTEXT_PROFILE_ES;
    const char* const kApi = "OpenGL ES";
#else
    constexpr int kMajor = 3, kMinor = 3, kProfile = SDL_GL_CONTEXT_PROFILE_CORE;
    const char* const kApi = "OpenGL";
#endif
    // SDL reads these attributes when the window and context are created, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kMinor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kProfile);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Velmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = std::string("the window could not be created (") + SDL_GetError() + ")";
        return false;
    }
    fullscreen_ = fullscreen;
    context_ = SDL_GL_CreateContext(window_);
    const std::string needed = std::string(kApi) + " " + std::to_string(kMajor) + "." + std::to_string(kMinor);
    if (!context_) {
        error = "no " + needed + " context (" + SDL_GetError() + ")";
        return false;
    }
    // epoxy reports the version as major times ten plus minor and needs a current context, which
    // SDL_GL_CreateContext has just provided. With 3.3 needed the limit is 33, so a 3.2 context
    // gives 32 and is refused.
    if (epoxy_gl_version() < kMajor * 10 + kMinor) {
        error = std::string(kApi) + " " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + " is too old; " + needed + " is needed";
        return false;
    }
    // Adaptive vsync where offered, plain vsync otherwise.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // Remembers the starting size, so poll() sends a Screen event only once the size differs from
    // it.
    last_drawable_ = drawable_size();
    return true;
}

// Never less than 1 by 1, so window_size(), which does the same, can be divided by and the result
// is never a zero scale.
glm::ivec2 DesktopWindow::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 DesktopWindow::window_size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

// On a high-density display with an 800x600 window and a 1600x1200 drawable, k is (2, 2) and the
// point (100, 50) becomes (200, 100).
glm::vec2 DesktopWindow::to_pixels(float x, float y) const {
    // Mouse positions come in window points; the UI lays out in drawable pixels.
    glm::vec2 k = glm::vec2(drawable_size()) / glm::vec2(window_size());
    return {x * k.x, y * k.y};
}

void DesktopWindow::toggle_fullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Sizes of zero or less are ignored entirely, which also leaves fullscreen as it was.
void DesktopWindow::resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // The new size is meant for the normal window, so fullscreen is left first.
    if (fullscreen_) toggle_fullscreen();
    SDL_SetWindowSize(window_, width, height);
}

void DesktopWindow::swap() { SDL_GL_SwapWindow(window_); }

// Returns the slot a gamepad already has, or gives it the lowest free one; -1 means all four are
// taken. With slots 0 and 2 in use, a new gamepad gets 1, and the others keep their numbers.
int DesktopWindow::pad_slot(int instance_id) {
    auto it = slots_.find(instance_id);
    if (it != slots_.end()) return it->second;
    for (int s = 0; s < 4; ++s) {
        bool used = false;
        for (auto& [id, slot] : slots_) used = used || slot == s;
        if (!used) return slots_[instance_id] = s;
    }
    return -1;
}

bool DesktopWindow::rumble(float strength, int milliseconds) {
    bool any = false;
    const auto level = Uint16(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
    // The rumble call stands left of the "or" so that it runs for every gamepad; the other way
    // round, the first success would skip the rest. The result is true if at least one accepted. A
    // strength of 0.8 gives level 52428.
    for (auto& [id, pad] : pads_)
        any = SDL_GameControllerRumble(pad, level, level, Uint32(std::max(milliseconds, 0))) == 0 || any;
    return any;
}

// Sends an event only when the combined state changes: minimising a window that has already lost
// focus sends nothing more.
void DesktopWindow::emit_pause(const std::function<void(const ReplayEvent&)>& sink) {
    const bool paused = minimized_ || !focused_;
    if (paused == paused_sent_) return;
    paused_sent_ = paused;
    // The change has already been noted in paused_sent_, so this line is logged once per move to
    // the background and not on each window event.
    if (!pauses_in_background_) {
        if (paused) engine::log_info("desktop: window in the background; the scripted run plays on");
        return;
    }
    engine::log_info(paused
                         ? (minimized_ ? "desktop: app paused (window minimised)" : "desktop: app paused (focus lost)")
                         : "desktop: app resumed");
    // The release is sent ahead of the pause, so a sink that applies events in order lets go of
    // held input before the app is paused.
    if (paused) sink({ReplayEvent::Kind::ReleaseAll});
    ReplayEvent e{ReplayEvent::Kind::Pause};
    e.down = paused;
    sink(e);
}

// Returns false once a quit or close event was seen, but still empties the queue first, so events
// behind it reach the sink as well.
bool DesktopWindow::poll(const std::function<void(const ReplayEvent&)>& sink) {
    using K = ReplayEvent::Kind;
    bool open = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        open = false;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimized_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        minimized_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        sink({K::CancelPointers});
                        break;
                    default:
                        break;
                }
                // Runs after every window event, once the flags are up to date; emit_pause()
                // itself drops the calls that change nothing.
                emit_pause(sink);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Key repeats are dropped, so one held key gives one press and one release, and
                // holding F11 does not flip fullscreen back and forth.
                if (ev.key.repeat) break;
                const int code = int(ev.key.keysym.sym);
                // F11 belongs to the window: neither its press nor its release reaches the sink.
                if (code == engine::input::key::F11) {
                    if (ev.type == SDL_KEYDOWN) toggle_fullscreen();
                    break;
                }
                ReplayEvent e{K::Key};
                e.a = code;
                e.down = ev.type == SDL_KEYDOWN;
                sink(e);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events; SDL's mouse copies would count twice.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                {
                    glm::vec2 p = to_pixels(float(ev.button.x), float(ev.button.y));
                    // The third value is the pointer phase: 0 for down, 1 for move, 2 for up.
                    // Fingers use the same numbers.
                    ReplayEvent e{K::Pointer, 0, ev.type == SDL_MOUSEBUTTONDOWN ? 0 : 2, p.x, p.y};
                    sink(e);
                }
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                {
                    glm::vec2 p = to_pixels(float(ev.motion.x), float(ev.motion.y));
                    // Moves are sent whether or not the button is held.
                    sink({K::Pointer, 0, 1, p.x, p.y});
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Finger positions come as fractions of the window, from 0 to 1, so they are
                // scaled by the drawable size directly and not through to_pixels().
                glm::vec2 d = drawable_size();
                // Mouse is pointer 0; fingers count from 1.
                int id = 1 + int(ev.tfinger.fingerId & 0xffff);
                int phase = ev.type == SDL_FINGERDOWN ? 0 : ev.type == SDL_FINGERUP ? 2 : 1;
                sink({K::Pointer, id, phase, ev.tfinger.x * d.x, ev.tfinger.y * d.y});
                break;
            }
            case SDL_CONTROLLERDEVICEADDED: {
                // For an added gamepad, "which" is a device index; in the other gamepad events it
                // is the instance id. The id is therefore fetched from the opened gamepad and used
                // as the key.
                SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which);
                if (!pad) break;
                int id = int(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)));
                // SDL may announce a gamepad that is already open. Opening it again only raised
                // its reference count, so this close drops the extra reference and the stored one
                // stays valid.
                if (pads_.count(id)) {
                    SDL_GameControllerClose(pad);
                    break;
                }
                int slot = pad_slot(id);
                // A fifth gamepad is closed again and gets no entry, so its axis and button events
                // find no slot and are ignored.
                if (slot < 0) {
                    SDL_GameControllerClose(pad);
                    break;
                }
                pads_[id] = pad;
                engine::log_info(std::string("desktop: gamepad connected: ") +
                                 (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
                ReplayEvent e{K::PadConnected, slot};
                e.down = true;
                sink(e);
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED: {
                int id = int(ev.cdevice.which);
                auto it = pads_.find(id);
                if (it == pads_.end()) break;
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                // The slot is read before its entry is erased, because the event has to name it;
                // erasing it then frees the number for the next gamepad.
                ReplayEvent e{K::PadConnected, slots_[id]};
                e.down = false;
                slots_.erase(id);
                sink(e);
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                auto it = slots_.find(int(ev.caxis.which));
                if (it == slots_.end()) break;
                // The raw range is -32768 to 32767, so full negative travel comes out slightly
                // below -1 and the clamp brings it back.
                float v = float(ev.caxis.value) / 32767.0f;
                sink({K::PadAxis, it->second, int(ev.caxis.axis), std::clamp(v, -1.0f, 1.0f)});
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                auto it = slots_.find(int(ev.cbutton.which));
                if (it == slots_.end()) break;
                ReplayEvent e{K::PadButton, it->second, int(ev.cbutton.button)};
                e.down = ev.type == SDL_CONTROLLERBUTTONDOWN;
                sink(e);
                break;
            }
            default:
                break;
        }
    }
    // Compared once after the queue is empty, so a burst of resize steps gives a single Screen
    // event with the final size. This also catches a change made by toggle_fullscreen() or
    // resize().
    glm::ivec2 d = drawable_size();
    if (d != last_drawable_) {
        last_drawable_ = d;
        sink({K::Screen, d.x, d.y});
    }
    return open;
}

}  // namespace app
