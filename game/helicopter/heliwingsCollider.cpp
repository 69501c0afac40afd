/*
 * Handles a rotor strike from the collision through to the failed level. on_collision_enter()
 * swaps the helicopter for a wreck, moves the camera over to it and arms the countdown that
 * update() runs until GameOver(). The DHO preference is the shared guard: start() clears it, and a
 * completed crash sets it so that later strikes spawn no second wreck.
 */
#include "game/helicopter/heliwingsCollider.h"

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"
#include "game/helicopter/CameraShake.h"
#include "game/helicopter/CrashFailTimer.h"
#include "game/helicopter/require_component.h"
#include "game/level/GamePlayUI.h"
#include "game/level/LevelServices.h"
#include "game/common/Catalogue.h"
#include "platform/vehicle/chase_camera.h"

namespace game {

namespace {
constexpr float kFailDelay = 2;
}

void heliwingsCollider::describe(engine::Describer& d) {
    d.field("Heli", &heliwingsCollider::Heli);
    d.field("DestroyedHeli", &heliwingsCollider::DestroyedHeli);
}

void heliwingsCollider::start() {
    engine::prefs().set_int(catalogue::keys::DHO, 0);
    obj.reset(level_services::find_level_controller(engine()));
    // Without the clip the explosion is silent.
    if (auto* audio = engine::audio::audio()) Blast = audio->clip("Blast");
}

void heliwingsCollider::update() {
    if (!showUI) return;
    timer += engine().time().delta;
    // The test is strict, so the failure comes on the first frame whose total exceeds 2 seconds,
    // not at exactly 2.
    if (timer > kFailDelay) {
        // Cleared first: a missing level controller must not fail every frame.
        showUI = false;
        obj->GameOver();
    }
}

void heliwingsCollider::on_collision_enter(const engine::Collision& c) {
    if (!c.other || !(c.other->compare_tag("Buildings") || c.other->compare_tag("Water"))) return;
    auto& prefs = engine::prefs();
    // Comes before the DHO guard, so further hits after the crash still vibrate when the option is
    // on.
    if (prefs.get_int(catalogue::keys::vib) == 1) engine::device().vibrate();
    if (prefs.get_int(catalogue::keys::DHO) != 0) return;

    engine::SceneObject& heli = *Heli;
    // Spawned while the helicopter's transform still marks the place of the strike. The identity
    // rotation sets the wreck upright whatever the tilt was.
    engine::SceneObject* wreck =
        engine().instantiate(*DestroyedHeli, heli.transform().position(), glm::quat(1, 0, 0, 0));
    if (!wreck) throw engine::MissingReference("the wreck could not be spawned");
    // A template kept hidden in the scene still gives a visible wreck.
    wreck->set_active(true);
    heli.set_active(false);
    armDelayedFail(*wreck);

    auto* camera = engine().find("Camera");
    if (!camera) throw engine::MissingReference("no \"Camera\" to follow the wreck");
    auto& chase = heli::require_component<platform::vehicle::ChaseCamera>(*camera);
    chase.target.reset(wreck);
    // The chase logic is switched off because the camera is parented to the wreck below; both
    // would otherwise place it.
    chase.set_enabled(false);
    heli::require_component<CameraShake>(*camera).shake = 1;
    camera->transform().set_parent(&wreck->transform(), true);

    auto& boom = wreck->add_component<engine::audio::AudioSource>();
    if (Blast) boom.play_one_shot(Blast);

    auto* sounds = engine().find("Sounds");
    if (!sounds) throw engine::MissingReference("no \"Sounds\" to silence");
    sounds->set_active(false);
    // From here on, the guard above ends every later strike early, until start() clears it.
    prefs.set_int(catalogue::keys::DHO, 1);
}

// Restarts the countdown from zero and gives the wreck a CrashFailTimer that refers back to this
// component, since the helicopter itself has just been switched off.
void heliwingsCollider::armDelayedFail(engine::SceneObject& wreck) {
    showUI = true;
    timer = 0;
    wreck.add_component<CrashFailTimer>().strike.reset(this);
}

VELMORA_COMPONENT(heliwingsCollider)

}  // namespace game
