/*
 * Applies the player's UI scale to one element or to the fixed-size children of a stretching
 * container, limiting growth to what fits. It runs at start and again in every late update, so
 * changes to the setting or screen size are picked up. Repeating it is harmless because container
 * offsets are computed from remembered originals.
 */
#include "engine/ui/ui_scaled.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/portrait_rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"

namespace engine::ui {

void UiScaled::describe(Describer&) {}

float UiScaled::fitted_factor(float player_scale, const std::vector<Placement>& children, glm::vec2 parent_size) {
    float f = std::clamp(player_scale, UiModule::kMinUiScale, UiModule::kMaxUiScale);
    // Shrinking needs no fit test, so only factors above 1 are limited by the children.
    if (f <= 1.0f) return f;
    for (auto& c : children)
        for (int axis = 0; axis < 2; ++axis) {
            const float a = c.anchor[axis] * parent_size[axis];
            const float below = c.size[axis] * c.pivot[axis] - c.position[axis];  // reach past the low edge, per unit f
            const float above = c.position[axis] + c.size[axis] * (1 - c.pivot[axis]);
            // A child centred in a 720-high parent, 600 high with pivot 0.5, reaches 300 below its
            // anchor with 360 available, so 1.5 drops to 1.2. The inner max stops a child that
            // already overhangs from pulling the factor below 1.
            if (below > 0) f = std::min(f, std::max(1.0f, a / below));
            if (above > 0) f = std::min(f, std::max(1.0f, (parent_size[axis] - a) / above));
        }
    return f;
}

void UiScaled::start() { apply(); }
void UiScaled::late_update() { apply(); }

namespace {
glm::vec2 canvas_size_of(Transform& t) {
    for (auto* p = &t; p; p = p->parent())
        if (auto* c = p->object().get_component<Canvas>()) return c->size();
    return {1280.0f, 720.0f};
}
bool fixed_size(const RectTransform& rt) { return rt.anchor_min == rt.anchor_max; }
}  // namespace

void UiScaled::apply() {
    auto* m = ui();
    if (!m) return;
    const float player = m->ui_scale();
    auto* own = object().get_component<RectTransform>();
    if (own && fixed_size(*own)) {
        // Alone: it must fit the canvas, measured from its own anchor.
        const glm::vec2 parent =
            own->laid_out() && transform().parent() ? canvas_size_of(transform()) : glm::vec2(1280.0f, 720.0f);
        // Only its size grows, about its pivot: the offset stays as authored.
        float f = std::clamp(player, UiModule::kMinUiScale, UiModule::kMaxUiScale);
        // Unlike fitted_factor(), the offset does not scale here, so the pivot's position is fixed
        // and only the size reaching out on each side counts.
        for (int axis = 0; axis < 2 && f > 1.0f; ++axis) {
            const float at = own->anchor_min[axis] * parent[axis] + own->anchored_position[axis];
            const float below = own->size_delta[axis] * own->pivot[axis];
            const float above = own->size_delta[axis] * (1 - own->pivot[axis]);
            if (below > 0) f = std::min(f, std::max(1.0f, at / below));
            if (above > 0) f = std::min(f, std::max(1.0f, (parent[axis] - at) / above));
        }
        const glm::vec3 s = transform().local_scale();
        if (s.x != f || s.y != f) transform().set_local_scale({f, f, s.z});
        return;
    }
    glm::vec2 parent = own && own->laid_out() ? own->canvas_size() : canvas_size_of(transform());
    std::vector<std::pair<RectTransform*, Placement>> kids;
    for (auto* ch : transform().children())
        if (auto* rt = ch->object().get_component<RectTransform>(); rt && fixed_size(*rt)) {
            const auto* pr = ch->object().get_component<PortraitRect>();
            // try_emplace keeps the first offset seen. Reading the live offset each frame would
            // compound: 100 at factor 1.2 would become 120, then 144.
            auto [it, fresh] = authored_.try_emplace({rt, pr && pr->portrait_now()}, rt->anchored_position);
            kids.push_back({rt, {rt->anchor_min, rt->pivot, it->second, rt->size_delta}});
        }
    std::vector<Placement> placements;
    for (auto& k : kids) placements.push_back(k.second);
    // One factor serves all the children, so the tightest fit limits the whole group and their
    // relative layout is kept.
    const float f = fitted_factor(player, placements, parent);
    for (auto& [rt, p] : kids) {
        rt->anchored_position = p.position * f;
        auto& t = rt->transform();
        const glm::vec3 s = t.local_scale();
        if (s.x != f || s.y != f) t.set_local_scale({f, f, s.z});
    }
}

}  // namespace engine::ui

VELMORA_COMPONENT_NAMED(engine::ui::UiScaled, "UiScaled")
