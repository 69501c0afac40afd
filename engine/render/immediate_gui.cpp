/*
 * Keeps a list of buttons and labels that is rebuilt on every pass. begin_pass() takes the presses
 * and clears the list, button() and label() add to it, and draw() then paints it in the order
 * added.
 */
#include "engine/render/immediate_gui.h"

#include <algorithm>

#include "engine/render/canvas2d.h"

namespace engine::render {

namespace {
// Right and bottom edges are excluded, so of two buttons meeting at x = 10 a press there hits only
// the right one.
bool inside(const GuiRect& r, glm::vec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h; }
}  // namespace

void ImmediateGui::begin_pass(float width, float height, std::vector<glm::vec2> presses) {
    width_ = width;
    height_ = height;
    presses_ = std::move(presses);
    items_.clear();
}

// Presses are not used up, so overlapping buttons can both report the same one.
bool ImmediateGui::button(const GuiRect& r, std::string_view label) {
    bool hit = false;
    for (auto& p : presses_) hit = hit || inside(r, p);
    items_.push_back({r, std::string(label), true, hit});
    return hit;
}

void ImmediateGui::label(const GuiRect& r, std::string_view text) {
    items_.push_back({r, std::string(text), false, false});
}

void ImmediateGui::draw(Canvas2D& canvas, float scale) const {
    TextStyle style;
    for (auto& it : items_) {
        // Layout units become canvas units here; at scale 2 the text size is 28.
        glm::vec4 r{it.rect.x * scale, it.rect.y * scale, it.rect.w * scale, it.rect.h * scale};
        if (it.button) {
            canvas.rect(r, it.hot ? glm::vec4(0.35f, 0.35f, 0.38f, 0.85f) : glm::vec4(0.12f, 0.12f, 0.14f, 0.72f));
            canvas.frame(r, std::max(1.0f, scale), {1, 1, 1, 0.35f});
            style.h = HAlign::Center;
            style.v = VAlign::Middle;
        } else {
            style.h = HAlign::Left;
            style.v = VAlign::Top;
        }
        style.size = 14 * scale;
        style.wrap = true;
        canvas.text(it.text, r, {1, 1, 1, 1}, style, "DejaVuSans");
    }
}

}  // namespace engine::render
