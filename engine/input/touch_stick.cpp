/*
 * Converts one finger's position into a knob offset and a deflection of at most length 1, and
 * feeds that to two named axes. The first finger down becomes the owner; its moves go through
 * move(), and release, cancel or disable go through reset(). Both end in publish(), which uses the
 * owner to choose between sending values and withdrawing them.
 */
#include "engine/input/touch_stick.h"

#include <cmath>

#include "engine/input/input_module.h"

namespace engine::input {

void TouchStick::describe(Describer& d) {
    d.field("horizontal_axis", &TouchStick::horizontal_axis);
    d.field("vertical_axis", &TouchStick::vertical_axis);
    d.field("range", &TouchStick::range)
        .describe("reference units of knob travel for full deflection; 0: half the smaller side");
    d.field("dead_zone", &TouchStick::dead_zone);
    d.field("from_centre", &TouchStick::from_centre).describe("false: measured from where the finger came down");
    d.field("knob", &TouchStick::knob);
}

void TouchStick::pointer_down(const PointerEvent& e) {
    if (owner_) return;  // one finger per stick
    owner_ = e.pointer_id;
    move(e);
}

void TouchStick::pointer_drag(const PointerEvent& e) {
    // An empty owner_ never equals an id, so drags are ignored while nobody holds the stick.
    if (owner_ == e.pointer_id) move(e);
}

void TouchStick::pointer_up(const PointerEvent& e) {
    if (owner_ == e.pointer_id) reset();
}

void TouchStick::pointer_cancel() { reset(); }
void TouchStick::on_disable() { reset(); }

void TouchStick::move(const PointerEvent& e) {
    float scale = e.canvas_scale > 0 ? e.canvas_scale : 1.0f;
    // Rect sides are pixels, so they are divided by the scale to get reference units: a 200 by 160
    // rect at scale 2 gives a reach of 40.
    float reach = range > 0 ? range : 0.5f * std::min(e.rect.w, e.rect.h) / scale;
    // A rect without area would otherwise cause a division by zero below.
    if (reach <= 0) reach = 1;
    // Screen y grows downward; the stick's up is positive.
    glm::vec2 origin =
        from_centre ? glm::vec2{e.rect.x + e.rect.w * 0.5f, e.rect.y + e.rect.h * 0.5f} : e.press_position;
    glm::vec2 d = (e.position - origin) / scale;
    d.y = -d.y;
    float len = glm::length(d);
    // Shortens the offset but keeps its direction: with reach 40, a finger 60 units to the right
    // gives (40, 0) and a value of (1, 0).
    if (len > reach) d *= reach / len;
    knob_offset_ = d;
    glm::vec2 v = d / reach;
    // The knob offset is already stored, so the knob still follows the finger inside the dead
    // zone. Values beyond it are not rescaled.
    if (glm::length(v) < dead_zone) v = glm::vec2(0.0f);
    value_ = v;
    publish();
}

void TouchStick::reset() {
    // The owner must go first, since publish() clears the axes only when there is none.
    owner_.reset();
    value_ = knob_offset_ = glm::vec2(0.0f);
    publish();
}

void TouchStick::publish() {
    auto* m = input();
    if (!m) return;
    if (!owner_) {
        m->clear_virtual(*this);
        return;
    }
    VirtualInput v;
    if (!horizontal_axis.empty()) v.axes.emplace_back(horizontal_axis, value_.x);
    if (!vertical_axis.empty()) v.axes.emplace_back(vertical_axis, value_.y);
    m->set_virtual(*this, std::move(v));
}

}  // namespace engine::input

VELMORA_COMPONENT_NAMED(engine::input::TouchStick, "TouchStick")
