/*
 * Runs the patient pickup as timed phases stepped by update: the stop in the zone, the doors,
 * loading and departure. Each phase has its own flag but all share one timer, which the first
 * three set back to 0 as they finish. WithinArea starts the stop and schedules the freeze and the
 * door opening; from OpenDoors on, each phase raises the flag of the next. The departure phase
 * frees the ambulance and then deactivates this object.
 */
#include "game/ambulance/patientIN.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs_store.h"
#include "game/ambulance/ambulance_support.h"
#include "game/level/GamePlayUI.h"
#include "game/common/Catalogue.h"

namespace game {

// Static, so it outlives any single pickup; it goes up when loading ends in "Level2" and returns
// to false in the static reset below.
bool patientIN::ArrowOn = false;

void patientIN::describe(engine::Describer& d) {
    d.field("leftDoor", &patientIN::leftDoor).require();
    d.field("rightDoor", &patientIN::rightDoor).require();
    d.field("strecher", &patientIN::strecher).require();
    d.field("camera1", &patientIN::camera1).require();
    d.field("mainCamera", &patientIN::mainCamera).require();
    d.field("patientPick", &patientIN::patientPick).require();
    d.field("timer", &patientIN::timer).describe("runtime: the clock every phase shares");
    d.field("timerBool", &patientIN::timerBool).describe("runtime: loading phase running");
    d.field("timerBool2", &patientIN::timerBool2).describe("runtime: departure phase running");
    d.field("ambulance", &patientIN::ambulance);
    d.field("hospitalSign", &patientIN::hospitalSign).require();
    d.field("destination", &patientIN::destination).require();
    d.field("BackMan", &patientIN::BackMan).require();
    d.field("sitBackMan", &patientIN::sitBackMan).require();
    d.field("Cam2", &patientIN::Cam2).require();
    d.field("parkingValue", &patientIN::parkingValue);
    d.field("withinAreaBool", &patientIN::withinAreaBool).describe("runtime: stop pending in the zone");
    d.field("doorBool", &patientIN::doorBool).describe("runtime: door phase running");
    d.field("canvas", &patientIN::canvas).require();
    d.field("parkingArea", &patientIN::parkingArea).require();
    d.field("ParkingSign", &patientIN::ParkingSign).require();
    d.field("campechay", &patientIN::campechay).require();
    d.field("stoper", &patientIN::stoper).require();
    d.field("Bench", &patientIN::Bench).require();
    d.method("WithinArea", &patientIN::WithinArea);
    d.method("Out", &patientIN::Out);
    d.method("StopCarAmbulance", &patientIN::StopCarAmbulance);
    d.method("OpenDoors", &patientIN::OpenDoors);
}

void patientIN::start() {
    parkingValue = 0;
    timerBool = false;
    timerBool2 = false;
    // Sound stays off in the level unless the player turned it on.
    const bool sound_on = engine::prefs().get_int(catalogue::keys::vol) == 1;
    // Only a stored 1 keeps sound on; any other number pauses it.
    if (auto* audio = engine().module<engine::audio::AudioModule>()) audio->set_paused(!sound_on);
}

void patientIN::update() {
    const float dt = engine().time().delta;

    // This phase does not raise doorBool itself: the OpenDoors call that WithinArea schedules for
    // the same 2 seconds does.
    if (withinAreaBool) {
        timer += dt;
        if (timer > 2.0f) {
            // The level controller's timerBool goes off here and comes back on in the departure
            // phase.
            level_controller(engine()).timerBool = false;
            mainCamera->set_active(false);
            campechay->set_active(true);
            canvas->set_active(true);
            ParkingSign->set_active(false);
            withinAreaBool = false;
            parkingArea->set_active(false);
            stoper->set_enabled(false);
            timer = 0;
            engine::log_info("CompleteLevelHere");
        }
    }

    // Hands over by raising timerBool, which is tested further down, so loading takes its first
    // time step in this same frame.
    if (doorBool) {
        timer += dt;
        if (timer > 1.7f) {
            campechay->set_active(false);
            Cam2->set_active(true);
            sitBackMan->set_active(false);
            BackMan->set_active(true);
            doorBool = false;
            timerBool = true;
            timer = 0;
        }
    }

    // OnTEnter can raise this flag too; if it is already up, that changes nothing.
    if (timerBool) {
        timer += dt;
        if (timer > 1.7f) {
            timerBool = false;
            timerBool2 = true;
            strecher->set_active(true);
            camera1->set_active(true);
            Cam2->set_active(false);
            patientPick->set_active(false);
            sitBackMan->set_active(true);
            BackMan->set_active(false);
            timer = 0;
            if (engine().scenes().active_name() == "Level2") ArrowOn = true;
        }
    }

    // Two thresholds on one clock. With half-second frames the first block runs at 5.5, 6, 6.5, 7
    // and 7.5 seconds, so its steps must bear repeating; the second runs once, at 7.5.
    if (timerBool2) {
        timer += dt;
        if (timer > 5.0f) {
            set_kinematic(ambulance->get_component<engine::physics::Rigidbody>(), false);
            strecher->set_active(true);
            camera1->set_active(false);
            mainCamera->set_active(true);
            patientPick->set_active(false);
            // set_kinematic throws on a null body, so this lookup and the one above must both find
            // one.
            set_kinematic(ambulance->get_component_in_parent<engine::physics::Rigidbody>(), false);
            leftDoor->set_bool("LDO", false);
            rightDoor->set_bool("RDO", false);
            leftDoor->set_bool("LDC", true);
            rightDoor->set_bool("RDC", true);
            hospitalSign->set_active(true);
            destination->set_active(true);
            level_controller(engine()).timerBool = true;
        }
        if (timer > 7.0f) {
            // Has to follow the block above, which shows strecher again in this very frame.
            strecher->set_active(false);
            Bench->set_active(false);
            // StopCarAmbulance checks for this deactivation and drops a stop that comes later.
            object().set_active(false);
            timerBool2 = false;
            sitBackMan->set_active(false);
        }
    }
}

// For an entry at 0 seconds with no banner press, the body freezes at 0.5, the doors open at about
// 2, BackMan appears near 3.7, loading ends near 5.4, the ambulance is released near 10.4 and the
// object goes off near 12.4.
void patientIN::WithinArea() {
    withinAreaBool = true;
    ParkingSign->set_active(true);
    invoke("StopCarAmbulance", 0.5);
    invoke("OpenDoors", 2.0);
}

// Zeroing the timer makes the stop wait start from nothing: 1.5 seconds spent in the zone do not
// count towards the next entry.
void patientIN::Out() {
    withinAreaBool = false;
    ParkingSign->set_active(false);
    timer = 0;
}

void patientIN::StopCarAmbulance() {
    // Once the sequence has switched itself off nothing would ever release
    // the ambulance again, so a stop that falls due after that is dropped.
    if (!ambulance || !object().active_in_hierarchy()) return;
    set_kinematic(ambulance->get_component<engine::physics::Rigidbody>(), true);
}

// Reached through the schedule in WithinArea or straight from OnMouseDownBanner, which starts the
// door phase without the 2-second wait.
void patientIN::OpenDoors() {
    leftDoor->set_bool("LDO", true);
    rightDoor->set_bool("RDO", true);
    Bench->set_active(true);
    doorBool = true;
    canvas->set_active(false);
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::patientIN, "patientIN")
VELMORA_STATIC_RESET(patientIN_ArrowOn) { game::patientIN::ArrowOn = false; }
