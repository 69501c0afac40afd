/*
 * Keeps patientIN's parkingValue as a count of "Player" colliders in the zone, changing it before
 * calling WithinArea or Out; with two such colliders inside it reads 2.
 */
#include "game/ambulance/isPARKED.h"

#include "engine/core/collision.h"
#include "game/ambulance/patientIN.h"

namespace game {

void isPARKED::describe(engine::Describer& d) { d.field("patObj", &isPARKED::patObj).require(); }

void isPARKED::on_trigger_enter(const engine::Collision& other) {
    if (!other.compare_tag("Player")) return;
    patObj->parkingValue += 1;
    patObj->WithinArea();
}

void isPARKED::on_trigger_exit(const engine::Collision& other) {
    if (!other.compare_tag("Player")) return;
    patObj->parkingValue -= 1;
    patObj->Out();
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::isPARKED, "isPARKED")
