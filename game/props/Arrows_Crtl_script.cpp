/*
 * Hides Arrow1 while a collider tagged Player is in the trigger, then shows Arrow2 and deactivates
 * its own object. In Level2 that second step waits for the shared flag patientIN::ArrowOn, which
 * start() clears.
 */
#include "game/props/Arrows_Crtl_script.h"

#include "engine/core/scene_manager.h"
#include "game/ambulance/patientIN.h"

namespace game {

void Arrows_Crtl_script::describe(engine::Describer& d) {
    d.field("Arrow1", &Arrows_Crtl_script::Arrow1);
    d.field("Arrow2", &Arrows_Crtl_script::Arrow2);
}

void Arrows_Crtl_script::start() { patientIN::ArrowOn = false; }

// Checked on stay, not on entry, because the flag may rise while the player is already inside.
void Arrows_Crtl_script::on_trigger_stay(const engine::Collision& other) {
    if (!other.compare_tag("Player")) return;
    Arrow1->set_active(false);
    if (engine().scenes().active_name() != "Level2" || patientIN::ArrowOn) {
        Arrow2->set_active(true);
        object().set_active(false);
    }
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::Arrows_Crtl_script, "Arrows_Crtl_script")
