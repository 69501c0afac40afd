/*
 * Scene lookups and a body freeze shared by the ambulance sequences. A missing controller or body
 * throws, while find_main_camera can return null, so its callers must allow for that.
 */
#include "game/ambulance/ambulance_support.h"

#include "engine/physics/rigidbody.h"
#include "engine/render/components.h"
#include "game/level/GamePlayUI.h"

namespace game {

GamePlayUI& level_controller(engine::Engine& e) {
    engine::SceneObject* canvas = e.find("Canvas");
    GamePlayUI* ui = canvas ? canvas->get_component<GamePlayUI>() : nullptr;
    if (!ui) throw engine::MissingReference("no GamePlayUI on \"Canvas\"");
    return *ui;
}

engine::SceneObject* find_main_camera(engine::Engine& e) {
    for (auto* c : e.all<engine::render::Camera>())
        if (c->object().name() == "Camera") return &c->object();
    return e.find("Camera");
}

void set_kinematic(engine::physics::Rigidbody* body, bool kinematic) {
    if (!body) throw engine::MissingReference("no Rigidbody on the ambulance");
    // patientIN repeats its release over many frames, so an unchanged flag must not apply the
    // settings again.
    if (body->is_kinematic == kinematic) return;
    body->is_kinematic = kinematic;
    if (body->is_active_and_enabled()) body->apply_settings();
}

}  // namespace game
