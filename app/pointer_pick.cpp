/*
 * Turns new pointer presses into taps on 3D objects. A press that is not over the UI becomes a ray
 * through the main camera, and the components of the object it hits are called through the engine.
 * Nothing is kept between frames.
 */
#include "app/pointer_pick.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_module.h"
#include "engine/render/components.h"
#include "engine/ui/ui_module.h"

namespace app {

void PointerPickModule::begin_frame(float) {
    auto* in = engine_->module<engine::input::InputModule>();
    auto* physics = engine_->module<engine::physics::PhysicsModule>();
    if (!in || !physics) return;
    auto* ui = engine_->module<engine::ui::UiModule>();
    for (const auto& p : in->pointers()) {
        if (!p.pressed_this_frame || (ui && ui->pointer_over_ui(p.id))) continue;
        // The main view: the deepest enabled camera that fills most of the screen.
        engine::render::Camera* cam = nullptr;
        // Viewport z times w is the share of the screen covered, so 0.7 by 0.7 (0.49) is passed
        // over. On equal depth the later camera wins.
        for (auto* c : engine_->all<engine::render::Camera>())
            if (c->viewport.z * c->viewport.w >= 0.5f && (!cam || c->depth >= cam->depth)) cam = c;
        if (!cam) return;
        const glm::vec2 screen = ui ? ui->screen_size() : glm::vec2(1280, 720);
        if (screen.x < 1 || screen.y < 1) return;
        // Maps pixels to -1..1 with y flipped: x 960 of 1280 gives 0.5, y 180 of 720 gives 0.5.
        const float nx = 2.0f * p.position.x / screen.x - 1.0f;
        const float ny = 1.0f - 2.0f * p.position.y / screen.y;
        const float t = std::tan(glm::radians(cam->field_of_view) * 0.5f);
        const auto& tr = cam->transform();
        const glm::vec3 dir =
            glm::normalize(tr.forward() + tr.right() * (nx * t * screen.x / screen.y) + tr.up() * (ny * t));
        engine::physics::RaycastHit hit;
        if (!physics->raycast(tr.position(), dir, cam->far_clip, engine::physics::kAllLayers, hit, true) || !hit.object)
            continue;
        for (auto& c : hit.object->components())
            if (c->is_active_and_enabled()) engine_->call(*c, "on_pointer_down", [&] { c->on_pointer_down(); });
    }
}

}  // namespace app
