#pragma once
#include "app/app_options.h"

namespace app {

// `velmora --headless`: the real frame loop with a fixed delta, input from a
// script, a replay or a bot. Returns the process exit status.
int run_headless(const AppOptions& options);

}  // namespace app
