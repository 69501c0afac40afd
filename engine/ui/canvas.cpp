/*
 * Chooses the reference area a canvas lays out against and turns a screen size into pixels per
 * reference unit. portrait_for decides the shape, reference_for picks the matching area, and the
 * two static functions work out a scale from a screen and such an area. None of them touch the
 * stored layout results.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Canvas::describe(Describer& d) {
    d.field("reference_resolution", &Canvas::reference_resolution);
    d.field("match", &Canvas::match).describe("0 keeps the width, 1 the height");
    d.field("sort_order", &Canvas::sort_order);
    d.field("expand", &Canvas::expand).describe("scale by the smaller ratio: the reference area always fits");
    d.field("portrait_reference", &Canvas::portrait_reference)
        .describe("reference on a screen taller than wide; 0 x 0 keeps reference_resolution");
}

bool Canvas::portrait_for(glm::vec2 screen) const {
    // A square screen counts as landscape, and a zero or infinite side in portrait_reference turns
    // the portrait layout off.
    return screen.y > screen.x && portrait_reference.x > 0 && portrait_reference.y > 0 &&
           std::isfinite(portrait_reference.x) && std::isfinite(portrait_reference.y);
}

glm::vec2 Canvas::reference_for(glm::vec2 screen) const {
    return portrait_for(screen) ? portrait_reference : reference_resolution;
}

float Canvas::scale_for(glm::vec2 screen, glm::vec2 reference, float match) {
    // Written as a negated test so that NaN sizes also end in scale 1.
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1;
    float m = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.5f;
    float lw = std::log2(screen.x / reference.x);
    float lh = std::log2(screen.y / reference.y);
    // Blending in log space balances doubling against halving: ratios of 2 and 0.5 at match 0.5
    // give 1, where a plain average would give 1.25.
    return std::exp2(lw + (lh - lw) * m);
}

float Canvas::scale_to_fit(glm::vec2 screen, glm::vec2 reference) {
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

}  // namespace engine::ui

VELMORA_COMPONENT_NAMED(engine::ui::Canvas, "Canvas")
