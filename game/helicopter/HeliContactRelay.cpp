/*
 * Forwards the start and end of every contact, whatever was touched, to the controller's
 * IsOnGround flag; with no controller assigned the contact is dropped.
 */
#include "game/helicopter/HeliContactRelay.h"

#include "engine/core/reflection.h"
#include "game/helicopter/HelicopterController.h"

namespace game {

void HeliContactRelay::describe(engine::Describer& d) { d.field("controller", &HeliContactRelay::controller); }

void HeliContactRelay::on_collision_enter(const engine::Collision&) {
    if (controller) controller->contact_began();
}

void HeliContactRelay::on_collision_exit(const engine::Collision&) {
    if (controller) controller->contact_ended();
}

VELMORA_COMPONENT(HeliContactRelay)

}  // namespace game
