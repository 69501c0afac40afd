#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine::ui {

// Something drawn in a UI rectangle. Raycast targets take pointer presses
// (and hide what is behind them); a graphic that is disabled is neither
// drawn nor hit.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // rgba 0..1
    bool raycast_target = true;

    // Tint set by a Button or Slider on the same object (multiplies color).
    glm::vec4 tint{1.0f};
    glm::vec4 final_color() const { return color * tint; }

protected:
    static void describe_graphic(Describer& d);
};

}  // namespace engine::ui
