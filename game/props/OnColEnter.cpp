/*
 * Ends the level through the level controller when something tagged Player collides with this
 * object, then plays the clip named in ouch.
 */
#include "game/props/OnColEnter.h"

#include "engine/audio/audio_source.h"
#include "game/level/GamePlayUI.h"
#include "game/level/LevelServices.h"

namespace game {

void OnColEnter::describe(engine::Describer& d) { d.field("ouch", &OnColEnter::ouch); }

void OnColEnter::start() { ouch = "Ouch"; }

void OnColEnter::on_collision_enter(const engine::Collision& other) {
    if (!other.compare_tag("Player")) return;
    // Without a level controller the callback stops here, so no audio source is added and nothing
    // plays.
    level_services::level_controller(engine()).GameOver();
    auto& src = object().add_component<engine::audio::AudioSource>();
    src.play_on_awake = false;
    src.play_one_shot(ouch);
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::OnColEnter, "OnColEnter")
