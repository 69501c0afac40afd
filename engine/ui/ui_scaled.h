#pragma once
#include <map>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine::ui {

class RectTransform;

// Follows the player's UI scale. On an element of fixed size it scales the
// element about its pivot. On a container that stretches with its parent
// (a HUD layer, a full-screen panel) it scales each anchored child about
// its anchor, offsets included, so a corner cluster grows out of its corner
// and a centred menu grows out of the centre. Either way the factor above
// 1 stops where something would leave its parent, so nothing ends up off
// the screen.
class UiScaled : public Component {
public:
    static void describe(Describer& d);

    void start() override;
    void late_update() override;

    // One child, in its parent's units: the largest factor (not below 1)
    // that keeps it inside a parent of `parent_size`.
    struct Placement {
        glm::vec2 anchor{0.5f};  // anchor_min == anchor_max, 0..1
        glm::vec2 pivot{0.5f};
        glm::vec2 position{0.0f};
        glm::vec2 size{0.0f};
    };
    static float fitted_factor(float player_scale, const std::vector<Placement>& children, glm::vec2 parent_size);

private:
    void apply();
    // Children's own offsets, per placement: a child with a PortraitRect has
    // one for each shape of screen.
    std::map<std::pair<const RectTransform*, bool>, glm::vec2> authored_;
};

}  // namespace engine::ui
