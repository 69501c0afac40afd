/*
 * Passes a "Player" collider's arrival to FinalParking and its departure to FinalPArkingOut, which
 * zeroes the bay's clock, so a return starts the wait over.
 */
#include "game/ambulance/OnT2.h"

#include "engine/core/collision.h"
#include "game/ambulance/finalParkingCode.h"

namespace game {

void OnT2::describe(engine::Describer& d) { d.field("patOBJ", &OnT2::patOBJ).require(); }

void OnT2::on_trigger_enter(const engine::Collision& other) {
    if (other.compare_tag("Player")) patOBJ->FinalParking();
}

void OnT2::on_trigger_exit(const engine::Collision& other) {
    if (other.compare_tag("Player")) patOBJ->FinalPArkingOut();
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::OnT2, "OnT2")
