#pragma once

// GLSL 3.30 core sources, kept in code so that a run never depends on shader files.
namespace engine::render::shaders {

inline constexpr const char* kMeshVertex = R"(#version 330 core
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
uniform mat4 u_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out float v_emissive;
void main() {
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
    v_color = i_color;
    v_emissive = i_emissive;
    gl_Position = u_view_proj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in float v_emissive;
uniform vec3 u_camera;
uniform vec3 u_light_dir;      // towards the light
uniform vec3 u_light_color;    // colour * intensity
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;      // start, end; end <= start: no fog
out vec4 frag;
void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, u_light_dir), 0.0);
    // Hemisphere ambient plus a softened Lambert term: faces in shadow keep their colour.
    vec3 ambient = mix(u_ambient_ground, u_ambient_sky, n.y * 0.5 + 0.5);
    vec3 lit = v_color.rgb * (ambient + u_light_color * (0.15 + 0.85 * ndl));
    vec3 rgb = mix(lit, v_color.rgb, clamp(v_emissive, 0.0, 1.0));
    if (u_fog_range.y > u_fog_range.x) {
        float d = distance(v_world, u_camera);
        float f = clamp((d - u_fog_range.x) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);
        rgb = mix(rgb, u_fog_color, f * (1.0 - 0.7 * clamp(v_emissive, 0.0, 1.0)));
    }
    frag = vec4(rgb, v_color.a);
}
)";

// Full-screen triangle; the view ray picks the gradient colour.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 u_inv_view_proj;
out vec3 v_dir;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 a = u_inv_view_proj * vec4(p, -1.0, 1.0);
    vec4 b = u_inv_view_proj * vec4(p, 1.0, 1.0);
    // Unnormalised: a linear direction interpolates exactly across the triangle.
    v_dir = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 v_dir;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_ground;
out vec4 frag;
void main() {
    float y = normalize(v_dir).y;
    vec3 c = y >= 0.0 ? mix(u_sky_horizon, u_sky_top, sqrt(y)) : mix(u_sky_horizon, u_ground, clamp(-y * 4.0, 0.0, 1.0));
    frag = vec4(c, 1.0);
}
)";

// Soft dark disc on the ground under a body.
inline constexpr const char* kShadowVertex = R"(#version 330 core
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

inline constexpr const char* kShadowFragment = R"(#version 330 core
in vec2 v_local;
in float v_strength;
out vec4 frag;
void main() {
    float r = length(v_local);
    float a = (1.0 - smoothstep(0.35, 1.0, r)) * v_strength;
    frag = vec4(0.0, 0.0, 0.0, a);
}
)";

inline constexpr const char* kCanvasVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;   // pixels, y down
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;      // 0: RGBA texture, 1: alpha-only (glyphs)
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_mode;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_mode = a_mode;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kCanvasFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in float v_mode;
uniform sampler2D u_texture;
out vec4 frag;
void main() {
    vec4 t = texture(u_texture, v_uv);
    frag = v_mode > 0.5 ? vec4(v_color.rgb, v_color.a * t.r) : t * v_color;
}
)";

}  // namespace engine::render::shaders
