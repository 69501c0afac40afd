/*
 * Turns the scene's canvases into a flat, back-to-front list of screen rectangles, then uses that
 * list to decide which control receives each pointer. Each frame starts with a layout, because
 * hit-testing reads the rectangles it produced; pointer routing follows, and a second layout runs
 * if routing touched a control. A press binds its pointer id to one handler in owners_, and later
 * drags and the release go to that handler even when the finger has left its rectangle. Handlers
 * can run code that destroys objects or changes owners_, so entries are copied before a call and
 * lifetime tokens are tested before a stored pointer is used.
 */
#include "engine/ui/ui_module.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/input/pointer_handler.h"
#include "engine/input/steering_wheel.h"
#include "engine/input/touch_button.h"
#include "engine/input/touch_stick.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/portrait_rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine::ui {

UiModule::UiModule() = default;
UiModule::~UiModule() = default;

void UiModule::attach(Engine& e) { engine_ = &e; }

glm::vec2 UiModule::screen_size() const {
    glm::vec2 s = screen_source_ ? screen_source_() : screen_size_;
    // The comparison is negated so that NaN, which fails every >=, also falls back to 1280 x 720.
    // Zero or infinite sizes land there too, which keeps later divisions by the scale meaningful.
    if (!(s.x >= 1 && s.y >= 1) || !std::isfinite(s.x) || !std::isfinite(s.y)) return {1280.0f, 720.0f};
    return s;
}

void UiModule::begin_frame(float) {
    layout_now();
    // Controls moved by this frame's presses (knobs, handles, fills) show where they are now.
    if (route_pointers()) layout_now();
}

void UiModule::scene_unloading() {
    // Presses on the outgoing scene's controls end through their disable
    // callbacks; a press on a control kept across the load carries on.
    elements_.clear();
}

// ---- layout -----------------------------------------------------------------------

namespace {

// On-screen controls darken while a finger is on them.
constexpr glm::vec4 kHeldTint{0.78f, 0.78f, 0.78f, 1.0f};

// Controls whose look follows their state: the layout places their parts
// before it lays out their children.
void drive_parts(SceneObject& o) {
    // Only the axis of travel is written; the other axis keeps its own anchors. At t = 0.25 a
    // left-to-right fill spans anchors 0 to 0.25 with the handle at 0.25, while right-to-left
    // gives 0.75 to 1 with the handle at 0.75.
    if (auto* s = o.get_component<Slider>()) {
        float t = s->normalized_value();
        bool horizontal = s->direction == SliderDirection::LeftToRight || s->direction == SliderDirection::RightToLeft;
        bool reverse = s->direction == SliderDirection::RightToLeft || s->direction == SliderDirection::TopToBottom;
        int ax = horizontal ? 0 : 1;
        if (auto* f = s->fill_rect.get())
            if (auto* rt = f->get_component<RectTransform>()) {
                rt->anchor_min[ax] = reverse ? 1 - t : 0;
                rt->anchor_max[ax] = reverse ? 1 : t;
            }
        if (auto* h = s->handle_rect.get())
            if (auto* rt = h->get_component<RectTransform>())
                rt->anchor_min[ax] = rt->anchor_max[ax] = reverse ? 1 - t : t;
    }
    if (auto* st = o.get_component<input::TouchStick>())
        if (auto* k = st->knob.get())
            if (auto* rt = k->get_component<RectTransform>()) rt->anchored_position = st->knob_offset();
    // The tint is rewritten on every layout, so a tint set elsewhere on a touch button's graphic
    // does not last.
    if (auto* tb = o.get_component<input::TouchButton>())
        if (auto* g = o.get_component<Graphic>()) g->tint = tb->held() ? kHeldTint : glm::vec4(1.0f);
    if (auto* w = o.get_component<input::SteeringWheel>())
        if (auto* rt = o.get_component<RectTransform>()) rt->rotation = w->angle();
}

// The search starts at the parent, so a canvas does not count itself. A canvas below an enabled
// one is laid out as part of that outer tree, and starting it as a root as well would list its
// elements twice.
bool under_another_canvas(const SceneObject& o) {
    for (auto* t = o.transform().parent(); t; t = t->parent())
        if (auto* c = t->object().get_component<Canvas>(); c && c->enabled()) return true;
    return false;
}

}  // namespace

void UiModule::layout_now() {
    elements_.clear();
    if (!engine_) return;
    glm::vec2 screen = screen_size();
    std::vector<Canvas*> canvases;
    for (auto* c : engine_->all<Canvas>())
        if (!under_another_canvas(c->object())) canvases.push_back(c);
    // A stable sort keeps canvases with equal sort_order in the order the engine listed them, so
    // their stacking does not flicker between frames.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
    for (auto* c : canvases) {
        // Orientation, scale and size must be set before layout_tree(), which reads all three from
        // the canvas. The size is in reference units: a 1920 x 1080 screen at scale 1.5 gives 1280
        // x 720.
        c->portrait_ = c->portrait_for(screen);
        const glm::vec2 ref = c->reference_for(screen);
        c->scale_ = c->expand ? Canvas::scale_to_fit(screen, ref) : Canvas::scale_for(screen, ref, c->match);
        c->size_ = screen / c->scale_;
        layout_tree(c->object(), *c, {0, 0}, c->size_, {1, 1}, {0, 0}, 0);
    }
}

// Positions are worked out in unscaled local units with y pointing up; origin + to_canvas * point
// turns them into canvas units. Children receive this object's local rectangle and the same
// mapping, so scales multiply down the tree. An inactive object ends the walk for its whole
// subtree.
void UiModule::layout_tree(SceneObject& o, Canvas& canvas, glm::vec2 parent_min, glm::vec2 parent_size,
                           glm::vec2 to_canvas, glm::vec2 origin, float rotation) {
    if (!o.active_in_hierarchy()) return;
    // Runs before the RectTransform is read, since it may set this object's own rotation as well
    // as its children's anchors and offsets.
    drive_parts(o);
    const float cs = canvas.scale_;
    const float screen_h = canvas.size_.y * cs;
    glm::vec2 local_min = parent_min, local_size = parent_size;
    auto* rt = o.get_component<RectTransform>();
    if (rt)
        if (auto* pr = o.get_component<PortraitRect>()) pr->apply(*rt, canvas.portrait_);
    bool is_root = &o == &canvas.object();
    if (rt && !is_root) {
        glm::vec2 cmin = parent_min + rt->anchor_min * parent_size;
        glm::vec2 cmax = parent_min + rt->anchor_max * parent_size;
        // size_delta is added to the span between the anchors. With a 1280-wide parent, both
        // anchors at 0.5, width 200, pivot 0.5 and offset 100, the pivot lands at 740 and the
        // element covers 640 to 840.
        local_size = (cmax - cmin) + rt->size_delta;
        glm::vec2 pivot_pt = cmin + (cmax - cmin) * rt->pivot + rt->anchored_position;
        local_min = pivot_pt - local_size * rt->pivot;
        glm::vec3 ls = o.transform().local_scale();
        glm::vec2 s{ls.x, ls.y};
        rt->parent_size_ = parent_size;
        rt->parent_to_canvas_ = to_canvas;
        // Scaling about the pivot: points keep their place relative to it.
        origin = origin + to_canvas * pivot_pt * (glm::vec2(1.0f) - s);
        // Must follow the origin update, which needs the parent's mapping. With pivot 740 and
        // scale 2, origin becomes -740, and -740 + 2 * 740 is again 740.
        to_canvas = to_canvas * s;
        rotation += rt->rotation;
    }
    // A negative scale swaps the two corners, so min and abs restore a rectangle with non-negative
    // size. Rotation is only accumulated and does not alter this rectangle, so hit-testing uses
    // the unrotated box.
    glm::vec2 a = origin + to_canvas * local_min;
    glm::vec2 b = origin + to_canvas * (local_min + local_size);
    glm::vec2 cmin = glm::min(a, b), csize = glm::abs(b - a);
    // Flips y to a top-left origin. On a 720-unit canvas at scale 1.5, an element from y 600 to
    // 700 starts at 1080 - 1050 = 30 pixels and is 150 high.
    GuiRect screen{cmin.x * cs, screen_h - (cmin.y + csize.y) * cs, csize.x * cs, csize.y * cs};
    if (rt) {
        rt->screen_rect_ = screen;
        rt->canvas_min_ = cmin;
        rt->canvas_size_ = csize;
        rt->local_size_ = local_size;
        rt->canvas_scale_ = cs;
        rt->screen_height_ = screen_h;
        rt->laid_out_ = true;
        if (is_root) {
            rt->parent_size_ = parent_size;
            rt->parent_to_canvas_ = to_canvas;
        }
    }
    float scale_here = cs * std::max(std::abs(to_canvas.x), std::abs(to_canvas.y));
    // Added before its children, which puts a parent behind them in draw order and after them in
    // the reversed hit test.
    elements_.push_back({&o, rt, &canvas, screen, scale_here, rotation, o.lifetime_token()});
    for (auto* ch : o.transform().children())
        layout_tree(ch->object(), canvas, local_min, local_size, to_canvas, origin, rotation);
}

// ---- hit-testing --------------------------------------------------------------------

namespace {
// The right and bottom edges are excluded, so a point on the border of two touching rectangles
// belongs to just one.
bool inside(const GuiRect& r, glm::vec2 p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

bool is_raycast_target(const SceneObject& o) {
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !g->destroyed() && g->enabled() && g->raycast_target)
            return true;
    return false;
}
}  // namespace

SceneObject* UiModule::hit_test(glm::vec2 p) const {
    // alive() has to come first: the object pointer may dangle once its token has expired. The
    // active and raycast checks are repeated here because state can change after the layout.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
        if (it->alive() && inside(it->screen, p) && !it->object->destroyed() && it->object->active_in_hierarchy() &&
            is_raycast_target(*it->object))
            return it->object;
    return nullptr;
}

// Climbs from the hit object and takes the first enabled handler. The canvas test comes after the
// component loop, so a handler on the canvas object itself still qualifies, but nothing above it
// does.
std::optional<UiModule::Owner> UiModule::find_handler(SceneObject* hit) const {
    for (SceneObject* o = hit; o; o = o->transform().parent_object()) {
        for (auto& c : o->components()) {
            if (c->destroyed() || !c->is_active_and_enabled()) continue;
            if (auto* h = dynamic_cast<input::PointerHandler*>(c.get()))
                return Owner{c->lifetime_token(), c.get(), h, o};
        }
        if (o->get_component<Canvas>()) break;
    }
    return std::nullopt;
}

bool UiModule::pointer_over_ui(int pointer_id) const {
    if (owners_.count(pointer_id)) return true;
    auto* in = engine_ ? engine_->module<input::InputModule>() : nullptr;
    if (!in) return false;
    auto* p = in->pointer(pointer_id);
    return p && hit_test(p->position) != nullptr;
}

void UiModule::cancel_all_presses() {
    // The map is emptied before any callback, so a handler that calls back into this module finds
    // no presses left to cancel. Tokens are tested one by one because an earlier cancel may
    // destroy a later control.
    auto owners = std::move(owners_);
    owners_.clear();
    for (auto& entry : owners) {
        Owner& o = entry.second;  // clang 14 cannot capture a structured binding in a lambda
        if (!o.token.expired()) engine_->call(*o.component, "pointer cancel", [&] { o.handler->pointer_cancel(); });
    }
}

bool UiModule::route_pointers() {
    auto* in = engine_ ? engine_->module<input::InputModule>() : nullptr;
    if (!in) return false;
    bool delivered = false;

    auto event_for = [&](const input::Pointer& p, const Owner& o) {
        input::PointerEvent e;
        e.pointer_id = p.id;
        e.position = p.position;
        e.press_position = p.press_position;
        for (auto& el : elements_)
            if (el.alive() && el.object == o.object) {
                e.rect = el.screen;
                e.canvas_scale = el.scale;
                break;
            }
        e.inside = inside(e.rect, p.position);
        return e;
    };

    // Presses whose control went away, or whose pointer vanished (left the window).
    std::vector<Owner> gone;
    // Ended presses are collected first and told afterwards, since a callback that changed owners_
    // would invalidate this iterator. An expired owner gets no call but still sets delivered,
    // which triggers the second layout.
    for (auto it = owners_.begin(); it != owners_.end();) {
        auto& o = it->second;
        bool alive = !o.token.expired();
        bool usable = alive && o.object->active_in_hierarchy() && o.component->is_active_and_enabled();
        if (!usable || !in->pointer(it->first)) {
            if (alive) gone.push_back(o);
            it = owners_.erase(it);
            delivered = true;
        } else {
            ++it;
        }
    }
    for (auto& o : gone)
        if (!o.token.expired()) engine_->call(*o.component, "pointer cancel", [&] { o.handler->pointer_cancel(); });

    // Copy: handlers may run game code that feeds more input.
    std::vector<input::Pointer> pointers = in->pointers();
    for (auto& p : pointers) {
        if (p.pressed_this_frame) {
            // A new press under an id that is still owned cancels the old control first, so that
            // control does not stay held.
            if (auto old = owners_.find(p.id); old != owners_.end()) {
                Owner prev = old->second;
                owners_.erase(old);
                if (!prev.token.expired())
                    engine_->call(*prev.component, "pointer cancel", [&] { prev.handler->pointer_cancel(); });
            }
            if (SceneObject* hit = hit_test(p.position))
                if (auto h = find_handler(hit)) {
                    // Ownership is recorded before pointer_down() runs, so pointer_over_ui() is
                    // already true inside the handler. The local copy stays valid if the handler
                    // changes owners_.
                    owners_[p.id] = *h;
                    Owner o = *h;
                    engine_->call(*o.component, "pointer down", [&] { o.handler->pointer_down(event_for(p, o)); });
                    delivered = true;
                }
            continue;
        }
        auto it = owners_.find(p.id);
        if (it == owners_.end()) continue;
        Owner o = it->second;
        // A handler called earlier in this loop may have destroyed this control.
        if (o.token.expired()) {
            owners_.erase(it);
            continue;
        }
        auto e = event_for(p, o);
        delivered = true;
        if (p.released_this_frame) {
            // Erased before the call, so a release handler that ends up in cancel_all_presses()
            // does not also receive a cancel for the same press.
            owners_.erase(it);
            engine_->call(*o.component, "pointer up", [&] { o.handler->pointer_up(e); });
        } else {
            engine_->call(*o.component, "pointer drag", [&] { o.handler->pointer_drag(e); });
        }
    }
    return delivered;
}

UiModule* ui() {
    Engine* e = Engine::current_or_null();
    return e ? e->module<UiModule>() : nullptr;
}

}  // namespace engine::ui
