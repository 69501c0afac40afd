/*
 * Turns pointer events and code calls into a value between two ends and tells the bindings about
 * it. A pointer event becomes a 0 to 1 position along slide_area, then a value through
 * set_normalized_value, and set_value clamps, stores and notifies. owner_ ties a drag to one
 * pointer from pointer_down until release, cancel or disable.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Slider::describe(Describer& d) {
    d.field("direction", &Slider::direction)
        .describe("0 left-to-right, 1 right-to-left, 2 bottom-to-top, 3 top-to-bottom");
    d.field("min_value", &Slider::min_value);
    d.field("max_value", &Slider::max_value);
    d.field("value", &Slider::value);
    d.field("whole_numbers", &Slider::whole_numbers);
    d.field("interactable", &Slider::interactable);
    d.field("fill_rect", &Slider::fill_rect);
    d.field("handle_rect", &Slider::handle_rect);
    d.field("onValueChanged", &Slider::onValueChanged);
    d.field("onDragBegin", &Slider::onDragBegin);
    d.field("onDragEnd", &Slider::onDragEnd);
    d.method("set_value", &Slider::set_value);
}

float Slider::clamp_value(float v) const {
    // The ends may be given in reverse, but std::clamp needs its bounds in order.
    float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    v = std::clamp(v, lo, hi);
    if (whole_numbers) v = std::round(v);
    return v;
}

void Slider::set_value_without_notify(float v) {
    if (!std::isfinite(v)) return;
    value = clamp_value(v);
}

void Slider::set_value(float v) {
    if (!std::isfinite(v)) return;
    float nv = clamp_value(v);
    // An unchanged value notifies nobody. As value is stored before the bindings run, a binding
    // that sets the same value again stops here.
    if (nv == value) return;
    value = nv;
    json arg = value;
    auto bindings = onValueChanged;  // a binding may change this list
    for (auto& b : bindings) b.invoke(&arg);
}

void Slider::set_min_value(float v) {
    if (!std::isfinite(v)) return;
    min_value = v;
    // Brings the value into the new range: raising the minimum to 5 with the value at 2 moves it
    // to 5 and fires onValueChanged.
    set_value(value);
}

void Slider::set_max_value(float v) {
    if (!std::isfinite(v)) return;
    max_value = v;
    set_value(value);
}

float Slider::normalized_value() const {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, a value of 2.5 gives -7.5
    // / -10 = 0.75.
    if (max_value == min_value) return 0;
    return std::clamp((value - min_value) / (max_value - min_value), 0.0f, 1.0f);
}

void Slider::set_normalized_value(float t) {
    if (!std::isfinite(t)) return;
    set_value(min_value + std::clamp(t, 0.0f, 1.0f) * (max_value - min_value));
}

void Slider::drag_to(float v) {
    auto begin = onDragBegin;
    for (auto& b : begin) b.invoke();
    set_value(v);
    auto end = onDragEnd;
    for (auto& b : end) b.invoke();
}

GuiRect Slider::slide_area() const {
    // Tries the handle's parent first, then the fill's, then the slider's own rectangle.
    for (const Ref<SceneObject>* r : {&handle_rect, &fill_rect})
        if (auto* o = r->get())
            if (auto* p = o->transform().parent_object())
                if (auto* rt = p->get_component<RectTransform>()) return rt->screen_rect();
    if (auto* rt = object().get_component<RectTransform>()) return rt->screen_rect();
    return {};
}

void Slider::set_from_pointer(const input::PointerEvent& e) {
    GuiRect a = slide_area();
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = a.w > 0 ? (e.position.x - a.x) / a.w : 0;
            break;
        case SliderDirection::RightToLeft:
            t = a.w > 0 ? 1 - (e.position.x - a.x) / a.w : 0;
            break;
        case SliderDirection::BottomToTop:
            // Screen y grows downwards, so this is flipped: in an area starting at y 100 and 200
            // high, a pointer at 150 gives 1 - 0.25 = 0.75.
            t = a.h > 0 ? 1 - (e.position.y - a.y) / a.h : 0;
            break;
        case SliderDirection::TopToBottom:
            t = a.h > 0 ? (e.position.y - a.y) / a.h : 0;
            break;
    }
    // Past either end the value stays at that end.
    set_normalized_value(std::clamp(t, 0.0f, 1.0f));
}

void Slider::pointer_down(const input::PointerEvent& e) {
    if (!interactable || owner_) return;
    // Claimed before the bindings run; a second pointer is turned away until the drag ends. The
    // press itself already sets the value.
    owner_ = e.pointer_id;
    auto begin = onDragBegin;
    for (auto& b : begin) b.invoke();
    set_from_pointer(e);
}

void Slider::pointer_drag(const input::PointerEvent& e) {
    if (owner_ == e.pointer_id && interactable) set_from_pointer(e);
}

void Slider::pointer_up(const input::PointerEvent& e) {
    if (owner_ != e.pointer_id) return;
    // A slider made non-interactable during a drag keeps its value, but the drag still ends and
    // onDragEnd still fires.
    if (interactable) set_from_pointer(e);
    end_drag();
}

void Slider::end_drag() {
    // Cleared first, so a binding that calls pointer_cancel does not end the drag twice.
    owner_.reset();
    auto end = onDragEnd;
    for (auto& b : end) b.invoke();
}

void Slider::pointer_cancel() {
    if (owner_) end_drag();
}

void Slider::on_disable() {
    // Ends a drag quietly: disabling happens during unloads too.
    owner_.reset();
}

}  // namespace engine::ui

VELMORA_COMPONENT_NAMED(engine::ui::Slider, "Slider")
