#pragma once
#include <memory>
#include <string>

#include "app/app_options.h"

namespace engine {
class Engine;
}

namespace app {

class AttemptRecorder;
class DesktopWindow;

// "Watch replay": plays the recorded attempt in the window, in a fresh silent
// engine of its own with a private data folder seeded from the saved state
// the attempt began with, so the player's saved state is never touched and
// the run goes exactly as it went. C switches between the level's own chase
// camera and a free camera (W/S/A/D, R/F up and down, Q/E turn); Escape or
// the end of the recording return to the game. False when the window was
// closed meanwhile.
bool play_attempt(DesktopWindow& window, const AppOptions& options, const AttemptRecorder& attempt);

// The engine an attempt plays in: silent, over `options.data_dir`, holding the
// saved state the attempt began with (the player's keys and options with it)
// and the attempt's scene just started. Null with `error` set.
std::unique_ptr<engine::Engine> make_playback_engine(const AppOptions& options, const AttemptRecorder& attempt,
                                                     std::string& error);

}  // namespace app
