/*
 * Converts between canvas units, y up, and screen pixels, y down, using the cached results of the
 * last layout pass. Moving the pivot changes anchored_position and the cached rectangle together.
 * set_size changes size_delta alone, so the cached rectangle keeps its old size until the next
 * layout.
 */
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void RectTransform::describe(Describer& d) {
    d.field("anchor_min", &RectTransform::anchor_min).describe("0,0 = parent's bottom-left");
    d.field("anchor_max", &RectTransform::anchor_max);
    d.field("pivot", &RectTransform::pivot);
    d.field("anchored_position", &RectTransform::anchored_position);
    d.field("size_delta", &RectTransform::size_delta);
    d.field("rotation", &RectTransform::rotation).describe("degrees clockwise, drawing only");
}

glm::vec2 RectTransform::screen_pivot() const {
    glm::vec2 p = canvas_min_ + canvas_size_ * pivot;
    // At scale 2 on a screen 720 pixels high, a canvas y of 100 becomes 720 - 200 = 520.
    return {p.x * canvas_scale_, screen_height_ - p.y * canvas_scale_};
}

void RectTransform::set_screen_pivot(glm::vec2 screen_point) {
    glm::vec2 now = screen_pivot();
    glm::vec2 d_canvas{(screen_point.x - now.x) / canvas_scale_, -(screen_point.y - now.y) / canvas_scale_};
    glm::vec2 k = parent_to_canvas_;
    // A parent scaled to zero would otherwise cause a division by zero.
    if (k.x == 0) k.x = 1;
    if (k.y == 0) k.y = 1;
    anchored_position += d_canvas / k;
    // Keep the cached layout in step so that reads before the next pass agree.
    canvas_min_ += d_canvas;
    screen_rect_.x += d_canvas.x * canvas_scale_;
    screen_rect_.y -= d_canvas.y * canvas_scale_;
}

// With anchors 0.25 to 0.75 in a parent 400 wide, 200 comes from the anchors, so a size of 300
// stores a delta of 100.
void RectTransform::set_size(glm::vec2 size) { size_delta = size - (anchor_max - anchor_min) * parent_size_; }

}  // namespace engine::ui

VELMORA_COMPONENT_NAMED(engine::ui::RectTransform, "RectTransform")
