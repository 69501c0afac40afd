#include "game/props/OnColEnter.h"

#include "engine/audio/audio_source.h"
#include "game/level/GamePlayUI.h"

namespace game {

void OnColEnter::describe(engine::Describer& d) { d.field("ouch", &OnColEnter::ouch); }

void OnColEnter::start() { ouch = "Ouch"; }

void OnColEnter::on_collision_enter(const engine::Collision& other) {
    if (!other.compare_tag("Player")) return;
    engine::SceneObject* canvas = engine().find("Canvas");
    GamePlayUI* ui = canvas ? canvas->get_component<GamePlayUI>() : nullptr;
    if (!ui) throw engine::MissingReference("no GamePlayUI on \"Canvas\"");
    ui->GameOver();
    auto& src = object().add_component<engine::audio::AudioSource>();
    src.play_on_awake = false;
    src.play_one_shot(ouch);
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::OnColEnter, "OnColEnter")
