/*
 * Runs the cut-scene in two timed halves. Enabling the component shows the animated helicopter,
 * switches to its camera and freezes the player's body. The trigger tagged heliAccidentview then
 * starts the way back: cameras first, the flyable helicopter later.
 */
#include "game/helicopter/HeliAnimScript.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody.h"
#include "game/helicopter/require_component.h"

namespace game {

namespace {
// Seconds. The last two run one after the other, so the helicopters swap 3 seconds after the
// trigger.
constexpr double kArrivalDelay = 3;
constexpr double kBackToMainCamera = 1;
constexpr double kHandOverDelay = 2;
constexpr int kLevelHighDestination = 10;
constexpr int kLevelLowDestination = 11;
constexpr float kHighDestination = 91.47f;
constexpr float kLowDestination = 71.56f;
}  // namespace

void HeliAnimScript::describe(engine::Describer& d) {
    d.field("Helicopter", &HeliAnimScript::Helicopter);
    d.field("HeliViewCmera", &HeliAnimScript::HeliViewCmera);
    d.field("MainCamera", &HeliAnimScript::MainCamera);
    d.field("realhelicptr", &HeliAnimScript::realhelicptr);
    d.field("hellipad", &HeliAnimScript::hellipad);
    d.field("Distin_1", &HeliAnimScript::Distin_1);
    d.field("player", &HeliAnimScript::player);
}

void HeliAnimScript::on_enable() {
    // Enabling the object again must not replay the arrival or freeze the player a second time.
    if (Once) return;
    Helicopter->set_active(true);
    start_routine(CameraAnim());
    HeliViewCmera->set_active(true);
    MainCamera->set_active(false);
    heli::require_component<engine::physics::Rigidbody>(*player).constraints = engine::physics::FreezeAll;
    Once = true;
}

// The helicopter is visible at once, but its animator starts only after kArrivalDelay.
engine::Routine HeliAnimScript::CameraAnim() {
    co_await engine::wait_seconds(kArrivalDelay);
    heli::require_component<engine::anim::Animator>(*Helicopter).set_enabled(true);
}

void HeliAnimScript::on_trigger_enter(const engine::Collision& c) {
    if (!c.other || !c.other->compare_tag("heliAccidentview")) return;
    start_routine(heliTriger());
    // Lifts the freeze from on_enable at once, while the body stays as kinematic as it was until
    // heliTriger reaches its end.
    heli::require_component<engine::physics::Rigidbody>(*player).constraints = engine::physics::FreezeNone;
}

engine::Routine HeliAnimScript::heliTriger() {
    co_await engine::wait_seconds(kBackToMainCamera);
    HeliViewCmera->set_active(false);
    MainCamera->set_active(true);
    co_await engine::wait_seconds(kHandOverDelay);
    Helicopter->set_active(false);
    realhelicptr->set_active(true);
    heli::require_component<engine::physics::Rigidbody>(*player).is_kinematic = false;
    const int index = engine().scenes().active_index();
    // Only these two scenes move the marker, and only in height: scene 10 puts it at y 91.47,
    // scene 11 at 71.56.
    if (index == kLevelHighDestination || index == kLevelLowDestination) {
        engine::Transform& marker = Distin_1->transform();
        glm::vec3 p = marker.position();
        p.y = index == kLevelHighDestination ? kHighDestination : kLowDestination;
        marker.set_position(p);
    }
}

VELMORA_COMPONENT(HeliAnimScript)

}  // namespace game
