#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/gui.h"
#include "engine/core/reflection.h"

namespace engine::ui {

// The rectangle of a UI element, laid out inside its parent's rectangle.
//
// Layout space is the canvas's reference space (1280 x 720 units at the
// reference resolution), origin bottom-left, y up, as designers think of it:
// anchor (0, 0) is the parent's bottom-left corner, (1, 1) its top-right.
//   anchors:  corner_min = parent.min + anchor_min * parent.size
//             corner_max = parent.min + anchor_max * parent.size
//   size    = (corner_max - corner_min) + size_delta
//   pivot at  corner_min + (corner_max - corner_min) * pivot + anchored_position
//   rect    = [pivot_point - size * pivot, + size]
// The object's Transform local scale (x, y) scales the element and its
// children about the pivot. An object under a canvas without a
// RectTransform fills its parent.
//
// screen_rect() is the result in screen pixels, origin top-left, y down:
// the space the renderer and pointers use. It is valid after the UI layout
// pass (UiModule::layout_now(), run every frame in begin_frame).
class RectTransform : public Component {
public:
    static void describe(Describer& d);

    glm::vec2 anchor_min{0.5f, 0.5f};
    glm::vec2 anchor_max{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchored_position{0.0f};
    glm::vec2 size_delta{100.0f, 100.0f};
    // Degrees, clockwise on screen, about the pivot. Drawing only: hit-tests
    // use the unrotated rectangle.
    float rotation = 0;

    // ---- results of the last layout pass ----------------------------------------
    GuiRect screen_rect() const { return screen_rect_; }
    // In canvas reference units (bottom-left origin), scale applied.
    glm::vec2 canvas_min() const { return canvas_min_; }
    glm::vec2 canvas_size() const { return canvas_size_; }
    // The pivot point in screen pixels.
    glm::vec2 screen_pivot() const;
    // Size of the rectangle in its own units (before Transform scale).
    glm::vec2 rect_size() const { return local_size_; }
    bool laid_out() const { return laid_out_; }

    // Moves the element so that its pivot lands on a screen point (e.g. "put
    // the handbrake button where the side marker is"). Uses the last layout.
    void set_screen_pivot(glm::vec2 screen_point);
    // Shortcut for both anchors at once; the element keeps its size delta.
    void set_anchors(glm::vec2 min, glm::vec2 max) {
        anchor_min = min;
        anchor_max = max;
    }
    void set_size(glm::vec2 size);  // size_delta so that the rect has this size (in parent units)

private:
    friend class UiModule;
    GuiRect screen_rect_;
    glm::vec2 canvas_min_{0.0f}, canvas_size_{0.0f};
    glm::vec2 local_size_{0.0f};
    glm::vec2 parent_size_{0.0f};       // parent rect size in parent units
    glm::vec2 parent_to_canvas_{1.0f};  // scale from the parent's units to canvas units
    float canvas_scale_ = 1;            // screen pixels per canvas unit
    float screen_height_ = 0;
    bool laid_out_ = false;
};

}  // namespace engine::ui
