#pragma once
#include <string>

#include "engine/core/ref.h"

namespace engine {
class SceneObject;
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

}  // namespace game::level_services
