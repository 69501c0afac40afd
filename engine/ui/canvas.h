#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine::ui {

// Root of a UI tree. Its rectangle is the whole screen, measured in
// reference units: the screen is scaled by
//   scale = exp(lerp(log(w / ref.x), log(h / ref.y), match))
// so match 0 keeps the width, 1 the height, 0.5 balances both. With
// `expand` the scale is the smaller of the two ratios instead, so the whole
// reference area is always on screen and the canvas only ever grows past it:
// a layout that fits 1280 x 720 fits every window, portrait ones included.
// A landscape layout squeezed onto a phone held upright is a third of its
// size, though, so a canvas may name a portrait_reference: on a screen
// taller than wide it lays out against that instead, and its elements take
// their PortraitRect placement where they have one.
// Canvases draw in sort_order (then load order); later ones are on top.
class Canvas : public Component {
public:
    static void describe(Describer& d);

    glm::vec2 reference_resolution{1280.0f, 720.0f};
    float match = 0.5f;
    int sort_order = 0;
    bool expand = false;
    glm::vec2 portrait_reference{0.0f, 0.0f};  // 0 x 0: the same reference either way

    // The reference this canvas lays out against on a screen of this size.
    glm::vec2 reference_for(glm::vec2 screen) const;
    bool portrait_for(glm::vec2 screen) const;

    // Results of the last layout pass.
    float scale() const { return scale_; }       // screen pixels per reference unit
    glm::vec2 size() const { return size_; }     // canvas size in reference units
    bool portrait() const { return portrait_; }  // laid out against portrait_reference

    static float scale_for(glm::vec2 screen, glm::vec2 reference, float match);
    static float scale_to_fit(glm::vec2 screen, glm::vec2 reference);

private:
    friend class UiModule;
    float scale_ = 1;
    bool portrait_ = false;
    glm::vec2 size_{1280.0f, 720.0f};
};

}  // namespace engine::ui
