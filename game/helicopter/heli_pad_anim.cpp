/*
 * Enables the Animator on HeliPad when an object tagged "Player" enters the trigger; a repeated
 * entry sets the same state again, and nothing here disables it.
 */
#include "game/helicopter/heli_pad_anim.h"

#include "engine/anim/animator.h"
#include "engine/core/reflection.h"
#include "game/helicopter/require_component.h"

namespace game {

void heli_pad_anim::describe(engine::Describer& d) { d.field("HeliPad", &heli_pad_anim::HeliPad); }

void heli_pad_anim::on_trigger_enter(const engine::Collision& c) {
    if (!c.other || !c.other->compare_tag("Player")) return;
    heli::require_component<engine::anim::Animator>(*HeliPad).set_enabled(true);
}

VELMORA_COMPONENT(heli_pad_anim)

}  // namespace game
