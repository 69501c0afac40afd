/*
 * Points the object at Target's current position on each update, with no easing of its own.
 */
#include "game/helicopter/lookatarget.h"

#include "engine/core/reflection.h"

namespace game {

void lookatarget::describe(engine::Describer& d) { d.field("Target", &lookatarget::Target); }

void lookatarget::update() { transform().look_at(Target->transform().position()); }

VELMORA_COMPONENT(lookatarget)

}  // namespace game
