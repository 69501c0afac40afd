#pragma once

#include "engine/render/glsl_dialect.h"

// GLSL sources (3.30 core on the desktop, ES 3.00 in the browser), kept in
// code so that a run never depends on shader files.
namespace engine::render::shaders {

// Faces are flat (one normal per triangle), so lighting per vertex equals
// lighting per pixel; only the fog distance needs the fragment, and a
// view-space position interpolates exactly. This keeps the fragment work
// small enough for a software rasteriser.
inline constexpr const char* kMeshVertex = VELMORA_GLSL_VERSION R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec4 i_color;
layout(location = 7) in float i_emissive;
layout(location = 8) in vec3 i_normal0;
layout(location = 9) in vec3 i_normal1;
layout(location = 10) in vec3 i_normal2;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec3 u_light_dir;      // towards the light
uniform vec3 u_light_color;    // colour * intensity
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
out vec3 v_view_pos;
out vec4 v_color;
out float v_fog_weight;
// Bright light on a light surface would clip to white and lose its shape;
// above 0.8 the colour rolls off smoothly towards 1 instead.
vec3 shoulder(vec3 x) {
    vec3 over = max(x - 0.8, 0.0);
    return min(x, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
}
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 view = u_view * (model * vec4(a_position, 1.0));
    vec3 n = normalize(mat3(i_normal0, i_normal1, i_normal2) * a_normal);
    float ndl = max(dot(n, u_light_dir), 0.0);
    // Hemisphere ambient plus a softened Lambert term: faces in shadow keep their colour.
    vec3 ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
    vec3 lit = shoulder(i_color.rgb * (ambient + u_light_color * (0.15 + 0.85 * ndl)));
    float e = clamp(i_emissive, 0.0, 1.0);
    v_color = vec4(mix(lit, i_color.rgb, e), i_color.a);
    v_fog_weight = 1.0 - 0.7 * e;
    v_view_pos = view.xyz;
    gl_Position = u_projection * view;
}
)";

inline constexpr const char* kMeshFragment = VELMORA_GLSL_VERSION R"(
in vec3 v_view_pos;
in vec4 v_color;
in float v_fog_weight;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;      // start, 1 / (end - start); 0: no fog
out vec4 frag;
void main() {
    float f = clamp((length(v_view_pos) - u_fog_range.x) * u_fog_range.y, 0.0, 1.0) * v_fog_weight;
    frag = vec4(mix(v_color.rgb, u_fog_color, f), v_color.a);
}
)";

// The sky as a grid of screen cells whose corners take the gradient colour
// of their view ray: the fragments only interpolate, which keeps a full
// screen of sky cheap on a software rasteriser.
inline constexpr int kSkyGrid = 24;
inline constexpr const char* kSkyVertex = VELMORA_GLSL_VERSION R"(
uniform mat4 u_inv_view_proj;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_ground;
out vec3 v_color;
const int N = 24;
const ivec2 corner[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
void main() {
    int cell = gl_VertexID / 6;
    vec2 p = (vec2(cell % N, cell / N) + vec2(corner[gl_VertexID % 6])) / float(N) * 2.0 - 1.0;
    vec4 a = u_inv_view_proj * vec4(p, -1.0, 1.0);
    vec4 b = u_inv_view_proj * vec4(p, 1.0, 1.0);
    float y = normalize(b.xyz / b.w - a.xyz / a.w).y;
    v_color = y >= 0.0 ? mix(u_sky_horizon, u_sky_top, sqrt(y)) : mix(u_sky_horizon, u_ground, clamp(-y * 4.0, 0.0, 1.0));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = VELMORA_GLSL_VERSION R"(
in vec3 v_color;
out vec4 frag;
void main() { frag = vec4(v_color, 1.0); }
)";

// Soft dark disc on the ground under a body.
inline constexpr const char* kShadowVertex = VELMORA_GLSL_VERSION R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_blob;   // x, y, z, radius
layout(location = 2) in float i_strength;
uniform mat4 u_view_proj;
out vec2 v_local;
out float v_strength;
void main() {
    v_local = a_corner;
    v_strength = i_strength;
    vec3 p = i_blob.xyz + vec3(a_corner.x, 0.0, a_corner.y) * i_blob.w;
    gl_Position = u_view_proj * vec4(p, 1.0);
}
)";

inline constexpr const char* kShadowFragment = VELMORA_GLSL_VERSION R"(
in vec2 v_local;
in float v_strength;
out vec4 frag;
void main() {
    float r = length(v_local);
    float a = (1.0 - smoothstep(0.35, 1.0, r)) * v_strength;
    frag = vec4(0.0, 0.0, 0.0, a);
}
)";

inline constexpr const char* kCanvasVertex = VELMORA_GLSL_VERSION R"(
layout(location = 0) in vec2 a_position;   // pixels, y down
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// One program per kind of quad: on a software rasteriser a branch costs as
// much as both of its sides, so plain rectangles must not pay for texturing.
inline constexpr const char* kCanvasPlainFragment = VELMORA_GLSL_VERSION R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 frag;
void main() { frag = v_color; }
)";

inline constexpr const char* kCanvasSpriteFragment = VELMORA_GLSL_VERSION R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag;
void main() { frag = texture(u_texture, v_uv) * v_color; }
)";

inline constexpr const char* kCanvasGlyphFragment = VELMORA_GLSL_VERSION R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag;
void main() { frag = vec4(v_color.rgb, v_color.a * texture(u_texture, v_uv).r); }
)";

}  // namespace engine::render::shaders
