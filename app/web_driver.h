#pragma once
#include "app/app_options.h"

namespace app {

// The browser's driver: the desktop's window, services and frame order,
// with each frame run from the browser's animation frame instead of a loop.
// The saved state lives on IndexedDB (see WebStorage); the game starts once
// an earlier visit's state has been read back. Returns at once: the page
// keeps the session alive.
int run_web(const AppOptions& options);

}  // namespace app
