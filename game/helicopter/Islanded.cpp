/*
 * Runs the landing sequence that passes play from the helicopter to the ambulance. The trigger
 * callbacks start and reset a timer, and update compares it with rising thresholds that switch
 * cameras, doors, stretcher and controls. Each stage repeats every frame once its threshold is
 * passed, so later blocks in update deliberately override earlier ones. At the last threshold the
 * component disables itself, which ends the repetition.
 */
#include "game/helicopter/Islanded.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/components.h"
#include "game/ambulance/AmbulanceLights.h"
#include "game/helicopter/HelicopterController.h"
#include "game/helicopter/require_component.h"
#include "game/level/GamePlayUI.h"
#include "game/level/LevelServices.h"
#include "game/common/Catalogue.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

namespace {
constexpr float kTimerRate = 1.7f;  // timer units per second
// Thresholds in timer units, not seconds; they must keep rising. At 1.7 units a second, 3.5 is
// reached after about 2.1 seconds and 10.5 after about 6.2.
constexpr float kLanded = 3.5f;
constexpr float kStretcherOut = 6.5f;
constexpr float kDoorsClosing = 9.5f;
constexpr float kDone = 10.5f;
// Before the rescue flights the controller stops while landed.
constexpr int kLastSteeredLevel = catalogue::kLastChallengeIndex;
constexpr float kAmbulanceCamDistance = 16;
constexpr float kAmbulanceCamHeight = 8;
constexpr float kMainCameraFarClip = 200;
}  // namespace

void Islanded::describe(engine::Describer& d) {
    d.field("timerBool", &Islanded::timerBool);
    d.field("heli", &Islanded::heli);
    d.field("Ambulance", &Islanded::Ambulance);
    d.field("FakeAmbulance", &Islanded::FakeAmbulance);
    d.field("camObj", &Islanded::camObj);
    d.field("checkPoints", &Islanded::checkPoints);
    d.field("HeliArrow", &Islanded::HeliArrow);
    d.field("currentPointer", &Islanded::currentPointer);
    d.field("nexPointer", &Islanded::nexPointer);
    d.field("DestinationNext", &Islanded::DestinationNext);
    d.field("LandingSign", &Islanded::LandingSign);
    d.field("Canvas1", &Islanded::Canvas1);
    d.field("Canvas2", &Islanded::Canvas2);
    d.field("HeliSpeedslider", &Islanded::HeliSpeedslider);
    d.field("MainCamera", &Islanded::MainCamera);
    d.field("AmbulanceSideCam", &Islanded::AmbulanceSideCam);
    d.field("AmbulanceBackCam", &Islanded::AmbulanceBackCam);
    d.field("Strecher", &Islanded::Strecher);
    d.field("ALD", &Islanded::ALD);
    d.field("ARD", &Islanded::ARD);
    d.field("CameraButton", &Islanded::CameraButton);
    d.method("level4comp", &Islanded::level4comp);
}

void Islanded::start() {
    timer = 0;
    // The scene's camera may be switched off at this moment (an opening
    // cut-scene); a search of active objects would then find the HUD's
    // camera button, which has the same name.
    MainCamera.reset(engine().find_any("Camera"));
    // giveLightsTheAmbulance uses this object later, so it has to be found under this name here.
    lights.reset(engine().find("lights"));
}

void Islanded::on_trigger_enter(const engine::Collision& c) {
    if (!c.other || !c.other->compare_tag("Heli")) return;
    timerBool = true;
    LandingSign->set_active(true);
    // on_trigger_exit tests the same limit, so a controller stopped here is started again if the
    // helicopter leaves. Stopping it also puts the driving keys back.
    if (engine().scenes().active_index() <= kLastSteeredLevel)
        heli::require_component<HelicopterController>(*c.other).set_enabled(false);
    level4comp();
}

void Islanded::on_trigger_exit(const engine::Collision& c) {
    if (!c.other || !c.other->compare_tag("Heli")) return;
    timerBool = false;
    LandingSign->set_active(false);
    if (engine().scenes().active_index() <= kLastSteeredLevel)
        heli::require_component<HelicopterController>(*c.other).set_enabled(true);
    // Only an unbroken stay counts: leaving after 1.5 seconds, at 2.55 units, starts the next
    // landing from zero.
    timer = 0;
}

// Reports completion on touchdown for scenes 4 and 7, without waiting for the timer.
void Islanded::level4comp() {
    const int index = engine().scenes().active_index();
    if (index == 7 || index == 4) level_services::level_controller(engine()).levComp();
}

void Islanded::update() {
    if (!timerBool) return;
    const float before = timer;
    timer += kTimerRate * engine().time().delta;
    if (timer > kLanded) {
        // Once per landing: the steps below repeat every frame, the line need not.
        if (!(before > kLanded)) engine::log_info("Complete Here");
        // These levels end with the landing itself, so the return skips the whole ambulance
        // hand-over.
        if (engine().scenes().active_name() == "Level9B" ||
            engine().scenes().active_index() >= catalogue::kFirstRescueIndex) {
            level_services::level_controller(engine()).levComp();
            return;
        }
        // Must come before the later stages, because it sets everything to the landed state each
        // frame. At timer 7 it turns the side camera on and the next block turns it off again; at
        // 10 it opens the doors and the block after that closes them.
        handOver();
    }
    if (timer > kStretcherOut) {
        AmbulanceSideCam->set_active(false);
        Strecher->set_active(true);
        AmbulanceBackCam->set_active(true);
    }
    if (timer > kDoorsClosing) {
        setDoors(false);
        MainCamera->set_active(true);
        AmbulanceBackCam->set_active(false);
        // This flag belongs to the level controller, not to this component. handOver clears it, so
        // it stays off until the doors close.
        level_services::level_controller(engine()).timerBool = true;
        CameraButton->set_active(true);
        engine::prefs().set_int(catalogue::keys::AMB2, 1);
    }
    if (timer > kDone) {
        // Has to follow the kStretcherOut block, which shows the stretcher again in this same
        // frame.
        Strecher->set_active(false);
        set_enabled(false);
    }
}

// Repeated every frame from kLanded until the component is disabled, so it may only hold steps
// that can be repeated without adding up.
void Islanded::handOver() {
    engine::log_info("timer is land ed is > 4.5");
    level_services::level_controller(engine()).timerBool = false;
    MainCamera->set_active(false);
    AmbulanceSideCam->set_active(true);
    setDoors(true);
    Canvas1->set_active(false);
    Canvas2->set_active(true);
    HeliSpeedslider->set_active(false);
    checkPoints->set_active(false);
    HeliArrow->set_active(false);
    FakeAmbulance->set_active(false);
    Ambulance->set_active(true);
    camObj->target = Ambulance;
    camObj->distance = kAmbulanceCamDistance;
    camObj->height = kAmbulanceCamHeight;
    // Needed for levels past kLastSteeredLevel, where the controller keeps running after
    // touchdown; in the others it is already off.
    heli::require_component<HelicopterController>(*heli).set_enabled(false);
    currentPointer->set_active(false);
    nexPointer->set_active(true);
    DestinationNext->set_active(true);
    // The camera object is inactive now; the new range shows once update activates it again at
    // kDoorsClosing.
    heli::require_component<engine::render::Camera>(*MainCamera).far_clip = kMainCameraFarClip;
    giveLightsTheAmbulance();
}

// Each door's animator has two flags that must stay opposite, so both are written together.
void Islanded::setDoors(bool open) {
    ALD->set_bool("LDO", open);
    ALD->set_bool("LDC", !open);
    ARD->set_bool("RDO", open);
    ARD->set_bool("RDC", !open);
}

void Islanded::giveLightsTheAmbulance() {
    auto& lightsComp = heli::require_component<AmbulanceLights>(*lights);
    // Set before ChangeLights, so that call runs with the ambulance as carObj.
    lightsComp.carObj.reset(&heli::require_component<platform::vehicle::VehicleController>(*Ambulance));
    lightsComp.ChangeLights();
}

VELMORA_COMPONENT(Islanded)

}  // namespace game
