#include "engine/render/components.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

void MeshRenderer::describe(Describer& d) {
    d.field("mesh", &MeshRenderer::mesh).describe("primitive name or content mesh name");
    d.field("color", &MeshRenderer::color).describe("rgba 0..1");
    d.field("emissive", &MeshRenderer::emissive).describe("0 lit .. 1 unlit");
    d.field("cast_shadow", &MeshRenderer::cast_shadow);
}

void Camera::describe(Describer& d) {
    d.field("field_of_view", &Camera::field_of_view).describe("vertical, degrees");
    d.field("near_clip", &Camera::near_clip);
    d.field("far_clip", &Camera::far_clip);
    d.field("depth", &Camera::depth).describe("higher draws later, on top");
    d.field("viewport", &Camera::viewport).describe("x, y, w, h in 0..1, origin bottom-left");
    d.field("portrait_viewport", &Camera::portrait_viewport).describe("the viewport on a screen taller than wide");
    d.field("clear_flags", &Camera::clear_flags).describe("sky, color or depth");
    d.field("background", &Camera::background);
}

ClearFlags Camera::clear() const {
    if (clear_flags == "color" || clear_flags == "solid") return ClearFlags::Color;
    if (clear_flags == "depth" || clear_flags == "depth_only") return ClearFlags::Depth;
    return ClearFlags::Sky;
}

glm::vec4 Camera::viewport_for(float width, float height) const {
    const bool tall = height > width && portrait_viewport.z > 0 && portrait_viewport.w > 0;
    return tall ? portrait_viewport : viewport;
}

float Camera::aspect_for(float width, float height) const {
    const glm::vec4 vp = viewport_for(width, height);
    float w = width * std::clamp(vp.z, 0.0f, 1.0f), h = height * std::clamp(vp.w, 0.0f, 1.0f);
    return h > 0.5f ? std::max(w, 1.0f) / h : 1.0f;
}

float Camera::vertical_fov(float aspect) const {
    // Designer values can be anything; keep the matrix finite.
    const float fov = std::clamp(field_of_view, 1.0f, 179.0f);
    if (!(aspect > 0 && aspect < 1)) return fov;
    // On a screen taller than wide the field of view holds across, not up:
    // a phone held upright still sees as much to either side as a square
    // one would, so a framed vehicle is not cut off at the edges.
    const float across = glm::degrees(2 * std::atan(std::tan(glm::radians(fov) / 2) / aspect));
    return std::max(fov, std::min(across, 150.0f));
}

glm::mat4 Camera::projection(float aspect) const {
    const float fov = vertical_fov(aspect);
    float n = std::max(near_clip, 0.001f);
    float f = std::max(far_clip, n + 0.01f);
    // The world is left-handed (+x right of +z, +y up, positive yaw turns
    // right); GL's projection is right-handed, so x is mirrored in clip space.
    // The mirror flips triangle winding: the mesh pass treats clockwise as front.
    return glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * glm::perspective(glm::radians(fov), aspect, n, f);
}

void Light::describe(Describer& d) {
    d.field("color", &Light::color);
    d.field("intensity", &Light::intensity);
}

void RenderSettings::describe(Describer& d) {
    d.field("ambient_sky", &RenderSettings::ambient_sky);
    d.field("ambient_ground", &RenderSettings::ambient_ground);
    d.field("fog", &RenderSettings::fog);
    d.field("fog_color", &RenderSettings::fog_color);
    d.field("fog_start", &RenderSettings::fog_start);
    d.field("fog_end", &RenderSettings::fog_end);
    d.field("sky_top", &RenderSettings::sky_top);
    d.field("sky_bottom", &RenderSettings::sky_bottom);
    d.field("ground_color", &RenderSettings::ground_color);
}

}  // namespace engine::render

VELMORA_COMPONENT_NAMED(engine::render::MeshRenderer, "MeshRenderer")
VELMORA_COMPONENT_NAMED(engine::render::Camera, "Camera")
VELMORA_COMPONENT_NAMED(engine::render::Light, "Light")
VELMORA_COMPONENT_NAMED(engine::render::RenderSettings, "RenderSettings")
