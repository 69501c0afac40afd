#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine::ui {

class RectTransform;

// A second placement for a RectTransform on the same object, used while its
// canvas lays out for a tall screen (Canvas::portrait_reference). A landscape
// layout does not fit a phone held upright: rows of buttons have to stack,
// a wide card has to become a tall one. While upright the RectTransform holds
// this placement and the landscape one waits here; turning back, whatever game
// code did to the live rect meanwhile (a moved handbrake, a grown button) is
// kept in these fields and the landscape placement returns as it was left.
class PortraitRect : public Component {
public:
    static void describe(Describer& d);

    glm::vec2 anchor_min{0.5f, 0.5f};
    glm::vec2 anchor_max{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchored_position{0.0f};
    glm::vec2 size_delta{100.0f, 100.0f};

    // Puts the placement for this shape of screen into `rt`.
    void apply(RectTransform& rt, bool portrait);
    // Whether `rt` holds the portrait placement now.
    bool portrait_now() const { return upright_; }

private:
    struct Placement {
        glm::vec2 anchor_min, anchor_max, pivot, anchored_position, size_delta;
    };
    static Placement of(const RectTransform& rt);
    static void put(RectTransform& rt, const Placement& p);
    bool upright_ = false;
    Placement landscape_{};
};

}  // namespace engine::ui
