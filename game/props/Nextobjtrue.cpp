/*
 * When a collider tagged Heli enters the trigger, hides prevobjfalse and then shows nextobjtrue;
 * colliders with other tags are ignored.
 */
#include "game/props/Nextobjtrue.h"

namespace game {

void Nextobjtrue::describe(engine::Describer& d) {
    d.field("nextobjtrue", &Nextobjtrue::nextobjtrue);
    d.field("prevobjfalse", &Nextobjtrue::prevobjfalse);
}

void Nextobjtrue::on_trigger_enter(const engine::Collision& other) {
    if (!other.compare_tag("Heli")) return;
    prevobjfalse->set_active(false);
    nextobjtrue->set_active(true);
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::Nextobjtrue, "Nextobjtrue")
