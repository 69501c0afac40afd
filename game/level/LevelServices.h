#pragma once
#include <string>

#include "engine/core/ref.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace game {
class GamePlayUI;
}

// The device, audio, UI and vehicle calls that the level flow makes, kept in
// one place so that the level controller reads as the game's rules.
namespace game::level_services {

void keep_screen_awake();
void set_listener_volume(float volume);
void set_audio_paused(bool paused);
bool network_reachable();
// Opens the game's store page from the "links" settings; a missing or broken
// setting is logged and nothing opens.
void open_store_page();
void start_busy_spinner();
void start_small_inverted_spinner();
void set_text(engine::SceneObject& o, const std::string& text);
// The ambulance's on-screen-controls toggle and control-scheme refresh; an
// object without a vehicle controller is left alone.
void toggle_vehicle_controls(engine::SceneObject& vehicle);
void refresh_vehicle_scheme(engine::SceneObject& vehicle);

// The level controller on the scene's active "Canvas", or null when the level
// has none. A lookup by name: for start-up and for the moments a level ends.
GamePlayUI* find_level_controller(engine::Engine& e);
// The same for callers that cannot go on without it: its absence stops the
// running callback like a missing reference does.
GamePlayUI& level_controller(engine::Engine& e);

}  // namespace game::level_services
