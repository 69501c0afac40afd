#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine::ui {

class RectTransform;

// A second placement for a RectTransform on the same object, used while its
// canvas lays out for a tall screen (Canvas::portrait_reference). A landscape
// layout does not fit a phone held upright: rows of buttons have to stack,
// a wide card has to become a tall one. The layout pass swaps the two
// placements whenever the canvas changes shape, so whatever game code does
// to the live rect meanwhile (a moved handbrake, a grown button) belongs to
// the placement it was done in and comes back with it.
class PortraitRect : public Component {
public:
    static void describe(Describer& d);

    glm::vec2 anchor_min{0.5f, 0.5f};
    glm::vec2 anchor_max{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchored_position{0.0f};
    glm::vec2 size_delta{100.0f, 100.0f};

    // Puts the placement for this shape into `rt`; the other one is kept here.
    void apply(RectTransform& rt, bool portrait);
    // Whether `rt` holds the portrait placement now.
    bool portrait_now() const { return swapped_; }

private:
    bool swapped_ = false;
};

}  // namespace engine::ui
