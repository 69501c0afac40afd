/*
 * Drives the airlift through trigger contacts, two player commands and timed calls. After an
 * opening look at the accident, reaching the "heliAccidentview" trigger swaps the ambulances and
 * soon pins the helicopter in place. PickAmbulance schedules the release, the "BackMan" trigger
 * offers the drop, and DropAmbulance detaches the load and switches this object off. The phase is
 * not stored anywhere: it shows only in which objects are active and in the body's constraints.
 */
#include "game/helicopter/Carlift.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/helicopter/HelicopterController.h"
#include "game/helicopter/require_component.h"

namespace game {

namespace {
using engine::physics::FreezeNone;
using engine::physics::FreezePosition;  // 14: hangs still over the ambulance
// Locks pitch and roll but leaves yaw free, so the loaded helicopter can still turn.
constexpr int kUprightYawFree = engine::physics::FreezeRotationX | engine::physics::FreezeRotationZ;  // 80
constexpr double kMarkersOff = 2;
constexpr double kOpeningStart = 2;
constexpr double kOpeningLength = 3;
constexpr double kFreezeDelay = 0.5;
// Must stay longer than kFreezeDelay. Even if the pick follows the contact at once, the freeze
// lands at 0.5 s and the release at 1 s; the other way round, the late freeze would leave the
// helicopter stuck.
constexpr double kHookDelay = 1;
}  // namespace

void Carlift::describe(engine::Describer& d) {
    d.field("DamageAmbulance", &Carlift::DamageAmbulance);
    d.field("ambulancedropoint", &Carlift::ambulancedropoint);
    d.field("finishpoint", &Carlift::finishpoint);
    d.field("AnimationHeli", &Carlift::AnimationHeli);
    d.field("RealHeli", &Carlift::RealHeli);
    d.field("circle", &Carlift::circle);
    d.field("childAmbulanc", &Carlift::childAmbulanc);
    d.field("Checkpoints", &Carlift::Checkpoints);
    d.field("PickButton", &Carlift::PickButton);
    d.field("DropButton", &Carlift::DropButton);
    d.field("controlbtn", &Carlift::controlbtn);
    d.field("pickmsg", &Carlift::pickmsg);
    d.field("upfinger", &Carlift::upfinger);
    d.field("FinishlookHeliCam", &Carlift::FinishlookHeliCam);
    d.field("ChaseCam", &Carlift::ChaseCam);
    d.field("ambulance_PutArea", &Carlift::ambulance_PutArea);
    d.field("AccidentCam", &Carlift::AccidentCam);
    d.field("offroadlevel", &Carlift::offroadlevel);
    d.method("PickAmbulance", &Carlift::PickAmbulance);
    d.method("DropAmbulance", &Carlift::DropAmbulance);
    // The names of this method and the next two are also passed to invoke as strings, so a rename
    // has to cover both places.
    d.method("delayoff", &Carlift::delayoff);
    d.method("freezheli", &Carlift::freezheli);
    d.method("Abc", &Carlift::Abc);
}

// Needs a HelicopterController on this same object with its throttle slider set.
engine::SceneObject& Carlift::throttleObject() const {
    return heli::require_component<HelicopterController>(object()).Heli_speedThrotle->object();
}

float Carlift::throttleValue() const {
    return heli::require_component<HelicopterController>(object()).Heli_speedThrotle->value;
}

void Carlift::start() {
    if (!offroadlevel) invoke("delayoff", kMarkersOff);
    start_routine(ShowAccident());
}

void Carlift::delayoff() { Checkpoints->set_active(false); }

// Two seconds in, the controls give way to the accident camera; three seconds later, at about 5 s,
// they return together with the pick message.
engine::Routine Carlift::ShowAccident() {
    co_await engine::wait_seconds(kOpeningStart);
    throttleObject().set_active(false);
    controlbtn->set_active(false);
    ChaseCam->set_active(false);
    FinishlookHeliCam->set_active(false);
    AccidentCam->set_active(true);
    co_await engine::wait_seconds(kOpeningLength);
    throttleObject().set_active(true);
    controlbtn->set_active(true);
    pickmsg->set_active(true);
    ChaseCam->set_active(true);
    FinishlookHeliCam->set_active(false);
    AccidentCam->set_active(false);
}

void Carlift::on_trigger_enter(const engine::Collision& c) {
    if (!c.other) return;
    if (c.other->compare_tag("BackMan")) {
        DropButton->set_active(true);
        ambulancedropoint->set_active(false);
        controlbtn->set_active(false);
    }
    if (c.other->compare_tag("heliAccidentview")) {
        PickButton->set_active(true);
        controlbtn->set_active(false);
        // The ambulance to be carried appears in the same step as the damaged one disappears, so
        // the swap reads as one vehicle.
        childAmbulanc->set_active(true);
        DamageAmbulance->set_active(false);
        circle->set_active(false);
        invoke("freezheli", kFreezeDelay);
    }
    if (c.other->compare_tag("checkpoint")) c.other->set_active(false);
}

// The assignment replaces the whole constraint set, so rotation is not held while the helicopter
// hangs here.
void Carlift::freezheli() {
    heli::require_component<engine::physics::Rigidbody>(*RealHeli).constraints = FreezePosition;
}

void Carlift::PickAmbulance() {
    controlbtn->set_active(true);
    PickButton->set_active(false);
    ambulance_PutArea->set_active(true);
    circle->set_active(false);
    Checkpoints->set_active(true);
    invoke("Abc", kHookDelay);
    // The hint shows only when the throttle is at zero or below at the moment of the pick; a
    // raised throttle needs no prompt.
    if (throttleValue() <= 0) upfinger->set_active(true);
}

// Ends the hover begun by freezheli. The helicopter is levelled before its tilt is locked, or it
// would fly on with whatever lean it had: angles (10, 135, 5) become (0, 135, 0), keeping the
// heading.
void Carlift::Abc() {
    engine::SceneObject& real = *RealHeli;
    heli::require_component<HelicopterController>(real).ifnotinCircle = false;
    auto& body = heli::require_component<engine::physics::Rigidbody>(real);
    body.constraints = FreezeNone;
    const float yaw = real.transform().euler_angles().y;
    real.transform().set_euler_angles({0, yaw, 0});
    body.constraints = kUprightYawFree;
}

void Carlift::DropAmbulance() {
    FinishlookHeliCam->set_active(true);
    ChaseCam->set_active(false);
    engine::SceneObject& hanging = *childAmbulanc;
    // Detach before this object is switched off at the end, since an ambulance still parented
    // under it would vanish too. The body added next lets it fall on its own.
    hanging.transform().set_parent(nullptr, true);
    hanging.add_component<engine::physics::Rigidbody>();
    AnimationHeli->set_active(true);
    finishpoint->set_active(true);
    DropButton->set_active(false);
    object().set_active(false);
}

VELMORA_COMPONENT(Carlift)

}  // namespace game
