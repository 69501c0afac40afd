/*
 * When a "BackMan" collider enters, raises timerBool, which makes patientIN's update run its
 * loading phase, and sets the animator's "Sit" flag; other colliders are ignored.
 */
#include "game/ambulance/OnTEnter.h"

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "game/ambulance/patientIN.h"

namespace game {

void OnTEnter::describe(engine::Describer& d) {
    d.field("patOBJ", &OnTEnter::patOBJ).require();
    d.field("backman", &OnTEnter::backman).require();
}

void OnTEnter::on_trigger_enter(const engine::Collision& other) {
    if (!other.compare_tag("BackMan")) return;
    patOBJ->timerBool = true;
    backman->set_bool("Sit", true);
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::OnTEnter, "OnTEnter")
