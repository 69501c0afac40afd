#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/canvas2d.h"
#include "engine/render/gl_objects.h"
#include "engine/render/image.h"
#include "engine/render/mesh_data.h"

namespace engine::render {

struct DrawInstance {
    int mesh = 0;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    float emissive = 0;
};

struct BlobShadow {
    glm::vec3 ground;  // point on the ground under the body
    float radius = 1;
    float strength = 0.45f;
};

struct Environment {
    glm::vec3 sky_top{0.36f, 0.60f, 0.90f};
    glm::vec3 sky_horizon{0.78f, 0.88f, 0.96f};
    glm::vec3 ground{0.55f, 0.60f, 0.55f};
    glm::vec3 fog_color{0.78f, 0.88f, 0.96f};
    float fog_start = 120, fog_end = 600;  // end <= start: no fog
    glm::vec3 ambient_sky{0.42f, 0.46f, 0.54f};
    glm::vec3 ambient_ground{0.30f, 0.28f, 0.26f};
    glm::vec3 light_direction{-0.4f, -1.0f, 0.3f};  // the way the light travels
    glm::vec3 light_color{1.0f, 0.96f, 0.88f};
    float light_intensity = 0.85f;
};

enum class Clear { Sky, Color, Depth };

struct View {
    glm::mat4 view{1.0f}, projection{1.0f};
    glm::vec3 eye{0.0f};
    glm::ivec4 viewport{0, 0, 1, 1};  // target pixels, origin bottom-left
    Clear clear = Clear::Sky;
    glm::vec4 background{0.2f, 0.3f, 0.4f, 1.0f};
};

// The OpenGL scene renderer: meshes uploaded once, instanced draws grouped by
// mesh, one directional light with hemisphere ambient, linear fog and a sky
// gradient. A frame is drawn into the window's back buffer or into an
// offscreen target (multisampled, or larger than the window for a
// screenshot) that is then shown in the window; either can be read back.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GL 3.3 context. False (with a log line) when shaders fail.
    bool init(const std::filesystem::path& content_dir);
    // A primitive name or a content mesh (content/meshes/<name>.obj); -1 when unknown.
    int mesh_id(std::string_view name);
    const MeshData* mesh_bounds(int id) const;

    // to_window: draw straight into the window's back buffer (no MSAA; the
    // size must be the window's), which saves a full-screen copy per frame.
    void begin_frame(int width, int height, int samples, bool to_window = false);
    void draw_view(const View& view, const Environment& env, std::span<const DrawInstance> instances,
                   std::span<const BlobShadow> shadows);
    // Starts the screen-space pass over the whole target (after the views).
    Canvas2D& begin_canvas();
    Canvas2D& canvas() { return canvas_; }
    // Resolves the frame; the image stays readable until the next begin_frame.
    void end_frame();
    void present(int window_width, int window_height);
    Image read_pixels() const;
    int width() const { return target_.width(); }
    int height() const { return target_.height(); }

    std::size_t draw_calls() const { return draw_calls_; }

private:
    struct GpuMesh {
        GlVertexArray vao;
        GlBuffer vbo, ibo;
        GLsizei index_count = 0;
        MeshData cpu;  // bounds only; vertices dropped after upload
    };
    int upload(MeshData data);
    void draw_sky(const View& view, const Environment& env);
    void draw_instances(std::span<const DrawInstance> list);

    std::filesystem::path content_dir_;
    ShaderProgram mesh_program_, sky_program_, shadow_program_;
    std::vector<GpuMesh> meshes_;
    std::unordered_map<std::string, int> mesh_by_name_;
    // One instance buffer per view of a frame: refilling a buffer that a queued
    // draw still reads makes the driver wait for it.
    std::vector<GlBuffer> instance_buffers_;
    std::size_t next_instance_buffer_ = 0;
    GlBuffer instance_buffer_;  // bound to the mesh layouts at upload
    GlVertexArray sky_vao_, shadow_vao_;
    GlBuffer shadow_quad_, shadow_instances_;
    RenderTarget target_;
    Canvas2D canvas_;
    std::vector<DrawInstance> sorted_;
    std::size_t draw_calls_ = 0;
};

}  // namespace engine::render
