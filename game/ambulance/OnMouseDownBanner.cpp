/*
 * Turns a press on the object's box collider into an immediate OpenDoors call on patientIN. Each
 * frame, update looks for pointers that went down in that frame, and pressed_at casts a ray from
 * the view camera through the point and tests it in the object's own space. The first press that
 * lands ends the loop, so one frame opens the doors at most once from here.
 */
#include "game/ambulance/OnMouseDownBanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "engine/physics/collider.h"
#include "engine/render/components.h"
#include "engine/ui/ui_module.h"
#include "game/ambulance/patientIN.h"

namespace game {

namespace {

// The camera the player looks through: full-screen, drawn last.
const engine::render::Camera* view_camera(const engine::Engine& e) {
    const engine::render::Camera* best = nullptr;
    for (auto* c : e.all<engine::render::Camera>()) {
        if (c->viewport.z < 0.99f || c->viewport.w < 0.99f) continue;  // minimaps and insets
        // With equal depths the later camera in the list wins.
        if (!best || c->depth >= best->depth) best = c;
    }
    return best;
}

// Slab test of a ray against an axis-aligned box.
bool ray_hits_box(glm::vec3 o, glm::vec3 d, glm::vec3 lo, glm::vec3 hi) {
    // t0 and t1 bound the part of the ray inside the slabs tested so far; starting t0 at 0 rules
    // out boxes behind the origin.
    float t0 = 0, t1 = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this slab cannot be divided by d[i]; it can only hit if its origin
        // already lies between the faces.
        if (std::abs(d[i]) < 1e-9f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        // With origin -4, direction 2 and faces at -1 and 1, a is 1.5 and b is 2.5.
        float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

void OnMouseDownBanner::describe(engine::Describer& d) { d.field("patObj", &OnMouseDownBanner::patObj).require(); }

void OnMouseDownBanner::on_pointer_down() {
    engine::log_info("Clicked");
    patObj->OpenDoors();
}

void OnMouseDownBanner::update() {
    auto* in = engine().module<engine::input::InputModule>();
    if (!in) return;
    for (const auto& p : in->pointers()) {
        if (!p.pressed_this_frame || !pressed_at(p.position)) continue;
        on_pointer_down();
        return;
    }
}

bool OnMouseDownBanner::pressed_at(glm::vec2 screen_point) const {
    auto* box = get_component<engine::physics::BoxCollider>();
    const auto* cam = view_camera(engine());
    auto* ui = engine().module<engine::ui::UiModule>();
    if (!box || !cam || !ui) return false;
    if (ui->hit_test(screen_point)) return false;  // the HUD takes it
    const glm::vec2 size = ui->screen_size();
    if (size.x < 1 || size.y < 1) return false;

    // Camera space: +z ahead, +x to the right of the screen, +y up.
    const float ndc_x = 2 * screen_point.x / size.x - 1;
    // Screen y grows downwards, so it is flipped: on an 800 by 600 screen, point (600, 150) gives
    // 0.5 on both axes.
    const float ndc_y = 1 - 2 * screen_point.y / size.y;
    const float aspect = cam->aspect_for(size.x, size.y);
    const float t = std::tan(glm::radians(cam->vertical_fov(aspect)) / 2);
    const auto& ct = cam->transform();
    const glm::vec3 dir = ct.transform_direction({ndc_x * t * aspect, ndc_y * t, 1});
    const glm::vec3 origin = ct.position();

    // In local space the box stays axis-aligned however the object is turned; w is 1 for the
    // origin, so translation applies, and 0 for the direction.
    const glm::mat4 to_local = glm::inverse(transform().world_matrix());
    const glm::vec3 o = glm::vec3(to_local * glm::vec4(origin, 1));
    const glm::vec3 d = glm::vec3(to_local * glm::vec4(dir, 0));
    const glm::vec3 half = box->size * 0.5f;
    return ray_hits_box(o, d, box->center - half, box->center + half);
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::OnMouseDownBanner, "OnMouseDownBanner")
