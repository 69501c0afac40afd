#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine::render {

// Draws a primitive ("box", "cylinder", "sphere", "capsule", "cone",
// "plane", "quad") or a content mesh (content/meshes/<name>.obj) with the
// object's world transform, in one colour. Alpha below 1 draws it
// see-through; emissive 1 ignores lighting (lamps, markers, screens).
class MeshRenderer : public Component {
public:
    static void describe(Describer& d);

    std::string mesh = "box";
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    float emissive = 0;
    // A soft blob on the ground under it at the high quality tier (bodies only).
    bool cast_shadow = true;

    // Cached by the renderer; -2 = not looked up yet.
    int mesh_id = -2;
    std::string mesh_id_for;
};

enum class ClearFlags { Sky, Color, Depth };

// A view into the world. Enabled cameras on active objects draw in
// increasing depth, so the highest depth ends up on top; a small viewport
// (x, y, w, h, 0..1 of the screen, origin bottom-left) makes a minimap.
class Camera : public Component {
public:
    static void describe(Describer& d);

    float field_of_view = 60;  // vertical, degrees (across, on a screen taller than wide)
    float near_clip = 0.3f;
    float far_clip = 1000;
    float depth = 0;
    glm::vec4 viewport{0, 0, 1, 1};
    // Where an inset view goes on a screen taller than wide, where the HUD
    // stands elsewhere; a zero width or height keeps `viewport`.
    glm::vec4 portrait_viewport{0, 0, 0, 0};
    // "sky" (gradient from RenderSettings), "color" (background) or "depth"
    // (keeps what earlier cameras drew, e.g. an overlay view).
    std::string clear_flags = "sky";
    glm::vec4 background{0.33f, 0.55f, 0.80f, 1.0f};

    ClearFlags clear() const;
    // The viewport in use on a screen of this size.
    glm::vec4 viewport_for(float width, float height) const;
    float aspect_for(float width, float height) const;
    // Degrees from the bottom of the view to its top at this aspect: what
    // projection() uses, for code that casts rays from the screen itself.
    float vertical_fov(float aspect) const;
    glm::mat4 projection(float aspect) const;
};

// The directional sun: light travels along the object's forward (+z) axis.
class Light : public Component {
public:
    static void describe(Describer& d);

    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 0.85f;
};

// Colours are rgba like every colour in content; alpha is ignored here.
// Scene-wide look: ambient light (sky above, ground below), distance fog and
// the sky gradient. Without one the renderer uses pleasant daylight defaults.
class RenderSettings : public Component {
public:
    static void describe(Describer& d);

    glm::vec4 ambient_sky{0.42f, 0.46f, 0.54f, 1.0f};
    glm::vec4 ambient_ground{0.30f, 0.28f, 0.26f, 1.0f};
    bool fog = true;
    glm::vec4 fog_color{0.78f, 0.88f, 0.96f, 1.0f};
    float fog_start = 120;
    float fog_end = 600;
    glm::vec4 sky_top{0.36f, 0.60f, 0.90f, 1.0f};
    glm::vec4 sky_bottom{0.78f, 0.88f, 0.96f, 1.0f};
    glm::vec4 ground_color{0.55f, 0.60f, 0.55f, 1.0f};
};

}  // namespace engine::render
