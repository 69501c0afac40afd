#include "game/ambulance/finalParkingCode.h"

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs_store.h"
#include "game/ambulance/ambulance_support.h"
#include "game/ambulance/patientIN.h"
#include "game/level/GamePlayUI.h"
#include "game/common/Catalogue.h"
#include "platform/vehicle/camera_manager.h"
#include "platform/vehicle/chase_camera.h"

namespace game {

namespace {
// Scenes 4, 5 and from 20 on start with the bay already acting.
bool starts_acting(int index) { return index == 4 || index == 5 || index >= 20; }
}  // namespace

void finalParkingCode::describe(engine::Describer& d) {
    d.field("parkingsign", &finalParkingCode::parkingsign);
    d.field("parkingVAlue", &finalParkingCode::parkingVAlue);
    d.field("timer", &finalParkingCode::timer).describe("runtime: bay clock");
    d.field("timerBool", &finalParkingCode::timerBool).describe("runtime: bay clock running");
    d.field("arrowAnimWala", &finalParkingCode::arrowAnimWala);
    d.field("isNextHospital", &finalParkingCode::isNextHospital);
    d.field("isHeli", &finalParkingCode::isHeli);
    d.field("iamheli", &finalParkingCode::iamheli);
    d.field("currentDestination", &finalParkingCode::currentDestination);
    d.field("nextDestination", &finalParkingCode::nextDestination);
    d.field("text", &finalParkingCode::text);
    d.field("camObj", &finalParkingCode::camObj);
    d.field("canvas2", &finalParkingCode::canvas2);
    d.field("HeliSpeedslider", &finalParkingCode::HeliSpeedslider);
    d.field("canvas1", &finalParkingCode::canvas1);
    d.field("ambualce", &finalParkingCode::ambualce);
    d.field("nextpointer", &finalParkingCode::nextpointer);
    d.field("heli", &finalParkingCode::heli);
    d.field("currentHospitalSign", &finalParkingCode::currentHospitalSign);
    d.field("city", &finalParkingCode::city);
    d.field("checkPoints", &finalParkingCode::checkPoints);
    d.field("ArrowHeli", &finalParkingCode::ArrowHeli);
    d.field("HeliPointer", &finalParkingCode::HeliPointer);
    d.field("MAinCamera", &finalParkingCode::MAinCamera).describe("runtime: the object \"Camera\"");
    d.field("timer2Bool", &finalParkingCode::timer2Bool).describe("runtime: transfer in progress");
    d.field("timer2", &finalParkingCode::timer2).describe("runtime: transfer clock");
    d.field("HeliCam1", &finalParkingCode::HeliCam1);
    d.field("HeliCam2", &finalParkingCode::HeliCam2);
    d.field("heliDoorAnim", &finalParkingCode::heliDoorAnim);
    d.field("HeliPatient", &finalParkingCode::HeliPatient);
    d.field("Minimapcam", &finalParkingCode::Minimapcam);
    d.field("CameraButton", &finalParkingCode::CameraButton).describe("runtime: the object \"Canvas/Camera\"");
    d.field("Calibration", &finalParkingCode::Calibration);
    d.field("Heliprob", &finalParkingCode::Heliprob);
    d.field("Level3Ok", &finalParkingCode::Level3Ok).describe("runtime: completion gate of a final bay");
    d.method("FinalParking", &finalParkingCode::FinalParking);
    d.method("StopAmbulance", &finalParkingCode::StopAmbulance);
    d.method("FinalPArkingOut", &finalParkingCode::FinalPArkingOut);
}

void finalParkingCode::start() {
    MAinCamera.reset(find_main_camera(engine()));
    CameraButton.reset(engine().find("Canvas/Camera"));
    if (starts_acting(engine().scenes().active_index())) {
        timer2 = 7.0f;
        timer2Bool = true;
        timer = 2.5f;
        timerBool = true;
    } else {
        timer = 0;
        timer2 = 0;
        timer2Bool = false;
        timerBool = false;
        Level3Ok = true;
    }
}

void finalParkingCode::on_trigger_enter(const engine::Collision& other) {
    if (engine().scenes().active_index() > 19) return;
    if (other.compare_tag("Player")) Level3Ok = true;
}

void finalParkingCode::update() {
    if (!timerBool) return;
    timer += engine().time().delta;
    if (!(timer > 2.0f)) return;
    // A bay whose marker is not up yet is not where the mission sends the
    // player (the patient is not aboard, a stop on the way is still to come):
    // parking there early neither completes the level nor moves it on. Once
    // the bay acts, its branch repeats while the ambulance stays, even after
    // it has hidden its own marker.
    if (!acting_) {
        if (!isCurrentDestination()) return;
        acting_ = true;
    }

    if (!isNextHospital && !isHeli && !iamheli) {
        if (Level3Ok) level_controller(engine()).levComp();
        return;
    }
    if (isNextHospital && isHeli) return;
    if (isNextHospital) {
        nextDestination->set_active(true);
        text->set_active(true);
        parkingsign->set_active(false);
        currentDestination->set_active(false);
        release();
        return;
    }
    if (isHeli) {
        currentDestination->set_active(false);
        nextDestination->set_active(true);
        nextpointer->set_active(true);
        parkingsign->set_active(false);
        text->set_active(true);
        currentHospitalSign->set_active(false);
        release();
        return;
    }
    transfer();
}

void finalParkingCode::release() {
    if (!ambualce) return;
    set_kinematic(ambualce->get_component<engine::physics::Rigidbody>(), false);
}

void finalParkingCode::transfer() {
    timer2Bool = true;
    CameraButton->set_active(false);
    level_controller(engine()).timerBool = false;

    const int index = engine().scenes().active_index();
    Minimapcam->set_active(index == 10 || index == 11);

    MAinCamera->set_active(false);
    ambualce->set_active(false);
    canvas1->set_active(false);
    currentDestination->set_active(false);
    HeliCam1->set_active(true);
    heliDoorAnim->set_bool("HDO", true);
    heliDoorAnim->set_bool("HDC", false);

    timer2 += engine().time().delta;
    if (timer2 > 2.0f) {
        HeliCam1->set_active(false);
        HeliPatient->set_active(true);
        HeliCam2->set_active(true);
    }
    if (timer2 > 5.0f) {
        heliDoorAnim->set_bool("HDO", false);
        heliDoorAnim->set_bool("HDC", true);
    }
    if (timer2 > 6.5f) {
        HeliCam2->set_active(false);
        MAinCamera->set_active(true);
        // Looked up by type name: the helicopter sits above the ambulance, so
        // the hand-over switches its flight on without naming the class.
        auto* flight = heli->get_component("HelicopterController");
        if (!flight) throw engine::MissingReference("no HelicopterController on the helicopter");
        flight->set_enabled(true);

        platform::vehicle::ChaseCamera& cam = *camObj;
        cam.target.reset(heli.get());
        if (cam.transform().parent()) cam.detach_from_parent();
        cam.distance = 40;
        cam.height = 10;
        cam.set_enabled(true);

        if (auto* manager = engine().first<platform::vehicle::CameraManager>()) {
            manager->mode = 4;
            manager->change_camera();
        }

        canvas2->set_active(true);
        HeliSpeedslider->set_active(true);
        nextpointer->set_active(false);
        nextDestination->set_active(false);
        city->set_active(true);
        checkPoints->set_active(true);
        ArrowHeli->set_active(true);
        HeliPointer->set_active(true);
        parkingsign->set_active(false);
        HeliPatient->set_active(false);
        level_controller(engine()).timerBool = true;
        engine::prefs().set_int(catalogue::keys::OH, 1);
        timer2Bool = false;
    }
}

void finalParkingCode::FinalParking() {
    timerBool = true;
    parkingsign->set_active(true);
    arrowAnimWala->set_active(false);
    invoke("StopAmbulance", 0.5);
}

// No bay is the destination while a patient still waits at a pickup. Past
// that, a bay's marker tells: the leg before it shows it. The transfer hides
// its own marker (its zone) while it runs, so it goes by the pickup alone.
bool finalParkingCode::isCurrentDestination() const {
    if (engine().first<patientIN>()) return false;
    if (iamheli && !isNextHospital && !isHeli) return true;
    return !currentDestination || currentDestination->active_in_hierarchy();
}

void finalParkingCode::StopAmbulance() {
    // An ambulance that has left the bay within the half second would be held
    // outside it for good, since only the bay's own branches release it.
    if (!ambualce || !timerBool) return;
    // Nor is it held in a bay that is not yet its destination: nothing there
    // would let it go again.
    if (!isCurrentDestination()) return;
    set_kinematic(ambualce->get_component<engine::physics::Rigidbody>(), true);
}

void finalParkingCode::FinalPArkingOut() {
    timerBool = false;
    acting_ = false;
    parkingVAlue -= 1;
    timer = 0;
    parkingsign->set_active(false);
    arrowAnimWala->set_active(true);
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::finalParkingCode, "finalParkingCode")
