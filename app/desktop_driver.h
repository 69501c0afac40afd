#pragma once
#include <memory>

#include "app/app_options.h"

namespace engine {
class Engine;
}

namespace app {

class DesktopWindow;
class DesktopServices;

// `velmora` without --headless: an SDL window with an OpenGL 3.3 context and
// the real frame loop (events -> input, engine.frame(real delta), the GUI
// pass, swap). Uses the desktop options of AppOptions: window size,
// fullscreen, quit-after, screenshot-at, record and replay. Returns the
// process exit status; a missing display is a clear error, not a crash.
int run_desktop(const AppOptions& options);

// What the desktop adds to an engine built by make_engine(options, false):
// the renderer (sized to the window's drawable) and the desktop backends of
// the device services, which the frame loop calls around each frame. The
// window's GL context must be current.
std::unique_ptr<DesktopServices> add_desktop_modules(engine::Engine& engine, DesktopWindow& window,
                                                     const AppOptions& options);

// Spatial sounds are heard from where the player looks: the listener is put
// at the main view's camera (the largest viewport, the deepest of those).
void hear_from_main_camera(engine::Engine& engine);

}  // namespace app
