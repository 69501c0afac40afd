/*
 * Uploads meshes to OpenGL and draws views of them: each view is culled and sorted, then drawn as
 * opaque meshes, sky, blob shadows and transparent meshes, in that order. init() comes first; a
 * frame then runs begin_frame, the draw_view calls, begin_canvas and end_frame, after which
 * present or read_pixels can use the result. The passes share GL state, so each sets the blend,
 * cull and depth modes it needs, and those that stop depth writes switch them back on.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/log.h"
#include "engine/render/shaders.h"

namespace engine::render {

namespace {

// Data for one instance as it lies in the vertex buffer. bind_instance_attributes describes this
// layout to GL, so a changed field must be changed there and in the shader inputs too.
struct InstanceGpu {
    glm::mat4 model;
    glm::vec4 color;
    float emissive;
    glm::mat3 normal;
};

// Points attributes 2 to 10 at instance number `first`. Plain instanced draws in GL 3.3 start at
// instance 0, so the offset goes into the pointers instead. The vertex array and the
// GL_ARRAY_BUFFER to read from must both be bound before the call.
void bind_instance_attributes(std::size_t first) {
    const auto stride = GLsizei(sizeof(InstanceGpu));
    const std::size_t base = first * sizeof(InstanceGpu);
    // An attribute holds at most four floats, so the matrix takes locations 2 to 5, one per
    // column. A divisor of 1 moves on once per instance instead of once per vertex.
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(GLuint(2 + c));
        glVertexAttribPointer(
            GLuint(2 + c), 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(InstanceGpu, model) + sizeof(glm::vec4) * std::size_t(c)));
        glVertexAttribDivisor(GLuint(2 + c), 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceGpu, color)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceGpu, emissive)));
    glVertexAttribDivisor(7, 1);
    for (int c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(GLuint(8 + c));
        glVertexAttribPointer(
            GLuint(8 + c), 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(base + offsetof(InstanceGpu, normal) + sizeof(glm::vec3) * std::size_t(c)));
        glVertexAttribDivisor(GLuint(8 + c), 1);
    }
}

// Planes of the view volume (Gribb & Hartmann), normalised, pointing inwards.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        // glm matrices are indexed by column; after the transpose t[0] to t[3] are the rows of m,
        // which the planes are built from.
        glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // With a unit normal, the dot product in sees() is a true distance that can be compared
        // with a radius.
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane: at distance -3 a radius of 2 is
    // out, a radius of 4 is kept. A sphere just outside a corner may pass, which costs a draw but
    // loses nothing visible.
    bool sees(const glm::vec3& c, float r) const {
        for (auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::init(const std::filesystem::path& content_dir) {
    content_dir_ = content_dir;
    mesh_program_ = ShaderProgram("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
    sky_program_ = ShaderProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    shadow_program_ = ShaderProgram("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
    // Must exist before the first upload(), which binds it while setting up each mesh's instance
    // attributes.
    instance_buffer_ = make_buffer();
    // The sky is drawn without vertex attributes, but core-profile GL still needs a vertex array
    // bound.
    sky_vao_ = make_vertex_array();

    shadow_vao_ = make_vertex_array();
    shadow_quad_ = make_buffer();
    shadow_instances_ = make_buffer();
    // Two triangles covering -1 to 1, shared by the blobs; attributes 1 and 2 below advance per
    // blob and supply its place and strength.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBindVertexArray(shadow_vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, shadow_quad_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, shadow_instances_.id());
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BlobShadow),
                          reinterpret_cast<void*>(offsetof(BlobShadow, ground)));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(BlobShadow),
                          reinterpret_cast<void*>(offsetof(BlobShadow, strength)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    // Registered before any file is looked up, so a primitive's name wins over a content mesh of
    // the same name.
    for (auto& name : primitive_names()) mesh_by_name_[name] = upload(*make_primitive(name));
    bool ok = canvas_.init(content_dir) && mesh_program_.valid() && sky_program_.valid() && shadow_program_.valid();
    if (!ok) log_error("render: renderer set-up failed; the screen stays empty");
    return ok;
}

// Copies the mesh into GL buffers, keeps only its bounds on the CPU and returns its index in
// meshes_, which is the mesh id used everywhere else.
int Renderer::upload(MeshData data) {
    GpuMesh m;
    m.vao = make_vertex_array();
    m.vbo = make_buffer();
    m.ibo = make_buffer();
    glBindVertexArray(m.vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo.id());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    // The vertex array records this binding, so it must be made while m.vao is bound; a draw then
    // needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_.id());
    bind_instance_attributes(0);
    glBindVertexArray(0);
    // Must be read before the indices are cleared below.
    m.index_count = GLsizei(data.indices.size());
    data.vertices.clear();
    data.indices.clear();
    m.cpu = std::move(data);
    meshes_.push_back(std::move(m));
    return int(meshes_.size()) - 1;
}

// Returns the id for a name, loading the file on first use. Failures are stored as -1 as well, so
// a missing mesh is tried and warned about once and not on every frame.
int Renderer::mesh_id(std::string_view name) {
    auto it = mesh_by_name_.find(std::string(name));
    if (it != mesh_by_name_.end()) return it->second;
    int id = -1;
    // Content names only: a path in a scene file must not reach outside content/.
    if (!name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos) {
        std::string err;
        if (auto m = load_obj(content_dir_ / "meshes" / (std::string(name) + ".obj"), &err))
            id = upload(std::move(*m));
        else
            log_warning("render: mesh \"" + std::string(name) + "\" not loaded: " + err);
    } else {
        log_warning("render: mesh name \"" + std::string(name) + "\" is not a plain name");
    }
    mesh_by_name_[std::string(name)] = id;
    return id;
}

// The pointer leads into meshes_, so do not hold it across an upload(), which adds to that
// container.
const MeshData* Renderer::mesh_bounds(int id) const {
    if (id < 0 || id >= int(meshes_.size())) return nullptr;
    return &meshes_[std::size_t(id)].cpu;
}

void Renderer::begin_frame(int width, int height, int samples, bool to_window) {
    target_.resize(width, height, samples, to_window);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.draw_fbo());
    glViewport(0, 0, target_.width(), target_.height());
    // glClear obeys both the scissor box and the depth mask, so leftovers from an earlier pass
    // would leave parts of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_calls_ = 0;
    // Starts again at the first instance buffer, so buffers made in earlier frames are reused.
    next_instance_buffer_ = 0;
}

void Renderer::draw_sky(const View& view, const Environment& env) {
    if (!sky_program_.valid()) return;
    glEnable(GL_DEPTH_TEST);
    // A sky at the far plane has the same depth as the cleared buffer, 1.0, which GL_LESS would
    // reject. Line by line the state is put back to GL_LESS with depth writes on at the end.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_program_.use();
    sky_program_.set("u_inv_view_proj", glm::inverse(view.projection * view.view));
    sky_program_.set("u_sky_top", env.sky_top);
    sky_program_.set("u_sky_horizon", env.sky_horizon);
    sky_program_.set("u_ground", env.ground);
    glBindVertexArray(sky_vao_.id());
    // The vertex count is two triangles for each cell of a square grid; no buffer feeds it.
    glDrawArrays(GL_TRIANGLES, 0, shaders::kSkyGrid * shaders::kSkyGrid * 6);
    ++draw_calls_;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Uploads the whole list at once and draws it in runs. Neighbouring opaque instances of one mesh
// become a single call, so the list should be sorted by mesh: meshes 3, 3, 3, 5 take two calls.
// The mesh ids must be valid, which draw_view checks beforehand.
void Renderer::draw_instances(std::span<const DrawInstance> list) {
    std::vector<InstanceGpu> gpu;
    gpu.reserve(list.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale, where
    // the model matrix itself would tilt them.
    for (auto& d : list) gpu.push_back({d.model, d.color, d.emissive, glm::inverseTranspose(glm::mat3(d.model))});
    // Each call within a frame takes its own buffer, since refilling one that a queued draw still
    // reads could make the driver wait or copy.
    if (next_instance_buffer_ >= instance_buffers_.size()) instance_buffers_.push_back(make_buffer());
    const GLuint buffer = instance_buffers_[next_instance_buffer_++].id();
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(gpu.size() * sizeof(InstanceGpu)), gpu.data(), GL_STREAM_DRAW);
    std::size_t i = 0;
    while (i < list.size()) {
        std::size_t j = i + 1;
        // Transparent instances are drawn one by one in their sorted order.
        bool opaque = list[i].color.w >= 0.999f;
        if (opaque)
            while (j < list.size() && list[j].mesh == list[i].mesh && list[j].color.w >= 0.999f) ++j;
        const GpuMesh& m = meshes_[std::size_t(list[i].mesh)];
        glBindVertexArray(m.vao.id());
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // The mesh's vertex array still holds the pointers of its last draw, so they are set again
        // for each run, with i as the starting instance.
        bind_instance_attributes(i);
        glDrawElementsInstanced(GL_TRIANGLES, m.index_count, GL_UNSIGNED_INT, nullptr, GLsizei(j - i));
        ++draw_calls_;
        i = j;
    }
    glBindVertexArray(0);
}

void Renderer::draw_view(const View& view, const Environment& env, std::span<const DrawInstance> instances,
                         std::span<const BlobShadow> shadows) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_.draw_fbo());
    glViewport(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport but obeys the scissor box; without it one camera's clear would
    // wipe the other views.
    glScissor(view.viewport.x, view.viewport.y, view.viewport.z, view.viewport.w);
    glDepthMask(GL_TRUE);
    if (view.clear == Clear::Color) {
        glClearColor(view.background.x, view.background.y, view.background.z, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Sky and Depth clear only the depth here; for Sky the colour is filled in after the
        // opaque pass.
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // Opaque grouped by mesh; transparent after, far to near.
    sorted_.clear();
    std::vector<std::pair<float, DrawInstance>> transparent;
    const Frustum frustum(view.projection * view.view);
    for (auto& d : instances) {
        // Drops ids that would index outside meshes_ and instances too faint to see.
        if (d.mesh < 0 || d.mesh >= int(meshes_.size()) || d.color.w <= 0.001f) continue;
        const MeshData& b = meshes_[std::size_t(d.mesh)].cpu;
        glm::vec3 centre = glm::vec3(d.model * glm::vec4((b.min + b.max) * 0.5f, 1.0f));
        // The longest column is the largest axis scale, so the bounding sphere is not too small
        // under uneven scaling. A unit box scaled by 1, 2, 1 gets a radius of 0.866 * 2 = 1.73.
        float scale = std::max({glm::length(glm::vec3(d.model[0])), glm::length(glm::vec3(d.model[1])),
                                glm::length(glm::vec3(d.model[2]))});
        if (!frustum.sees(centre, glm::length(b.max - b.min) * 0.5f * scale)) continue;
        if (d.color.w >= 0.999f)
            sorted_.push_back(d);
        else
            transparent.push_back({glm::distance(glm::vec3(d.model[3]), view.eye), d});
    }
    // Grouped by mesh for instancing, near to far inside a group so that the
    // depth test rejects hidden pixels early (it matters on software rasterisers).
    std::sort(sorted_.begin(), sorted_.end(), [&](const DrawInstance& a, const DrawInstance& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return glm::distance(glm::vec3(a.model[3]), view.eye) < glm::distance(glm::vec3(b.model[3]), view.eye);
    });
    std::stable_sort(transparent.begin(), transparent.end(), [](auto& a, auto& b) { return a.first > b.first; });
    const std::size_t opaque_count = sorted_.size();
    // Appended after the sort so that their far-to-near order survives; opaque_count marks where
    // they begin.
    for (auto& t : transparent) sorted_.push_back(t.second);
    std::span<const DrawInstance> all(sorted_);

    // Runs before each of the two mesh passes, because the sky and the shadows in between switch
    // the program and turn culling off.
    auto use_mesh_program = [&] {
        mesh_program_.use();
        mesh_program_.set("u_view", view.view);
        mesh_program_.set("u_projection", view.projection);
        glm::vec3 to_light = -env.light_direction;
        float len = glm::length(to_light);
        // The shader is given the direction towards the light, hence the minus above. A direction
        // of zero length becomes a light from straight overhead.
        mesh_program_.set("u_light_dir", len > 1e-6f ? to_light / len : glm::vec3(0, 1, 0));
        mesh_program_.set("u_light_color", env.light_color * env.light_intensity);
        mesh_program_.set("u_ambient_sky", env.ambient_sky);
        mesh_program_.set("u_ambient_ground", env.ambient_ground);
        mesh_program_.set("u_fog_color", env.fog_color);
        const bool fog = env.fog_end > env.fog_start;
        // The second value is one over the fog's length: 20 to 100 gives 0.0125. Without fog it is
        // 0, which also avoids dividing by zero.
        mesh_program_.set("u_fog_range", glm::vec2(env.fog_start, fog ? 1.0f / (env.fog_end - env.fog_start) : 0.0f));
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // the camera's x mirror (Camera::projection) flips winding
    };
    if (mesh_program_.valid() && opaque_count > 0) {
        use_mesh_program();
        glDisable(GL_BLEND);
        draw_instances(all.first(opaque_count));
    }
    // After the opaque pass, so that only uncovered pixels pay for the gradient.
    if (view.clear == Clear::Sky) draw_sky(view, env);

    if (!shadows.empty() && shadow_program_.valid()) {
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // The last two factors leave the target's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        // Blobs are tested against depth but do not write it, so they cannot hide the transparent
        // meshes drawn next.
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative offsets pull the blobs towards the camera in depth, so that they win over the
        // ground they lie on.
        glPolygonOffset(-2, -4);
        shadow_program_.use();
        shadow_program_.set("u_view_proj", view.projection * view.view);
        glBindBuffer(GL_ARRAY_BUFFER, shadow_instances_.id());
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(shadows.size() * sizeof(BlobShadow)), shadows.data(), GL_STREAM_DRAW);
        glBindVertexArray(shadow_vao_.id());
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(shadows.size()));
        ++draw_calls_;
        glBindVertexArray(0);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
    }

    if (mesh_program_.valid() && opaque_count < sorted_.size()) {
        use_mesh_program();
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Without depth writes a transparent mesh does not cut holes into others that it overlaps.
        glDepthMask(GL_FALSE);
        draw_instances(all.subspan(opaque_count));
        glDepthMask(GL_TRUE);
    }
    // Puts back the whole target for whatever draws next.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target_.width(), target_.height());
}

// Call after the last draw_view, so that the canvas lies over the views. The returned canvas
// belongs to the renderer and is ended by end_frame().
Canvas2D& Renderer::begin_canvas() {
    glBindFramebuffer(GL_FRAMEBUFFER, target_.draw_fbo());
    glViewport(0, 0, target_.width(), target_.height());
    canvas_.begin(target_.width(), target_.height());
    return canvas_;
}

// The canvas must end before the resolve, so that its drawing is part of the image that is
// presented or read back.
void Renderer::end_frame() {
    canvas_.end();
    target_.resolve();
}

void Renderer::present(int window_width, int window_height) { target_.present(window_width, window_height); }

// Reads the resolved image, so a frame must have gone through end_frame() first.
Image Renderer::read_pixels() const {
    Image img;
    img.width = target_.width();
    img.height = target_.height();
    img.rgba.resize(std::size_t(img.width) * std::size_t(img.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.read_fbo());
    // Framebuffer 0 is the window, where the new frame sits in the back buffer until the swap.
    if (target_.read_fbo() == 0) glReadBuffer(GL_BACK);
    // Rows are packed without padding, to match the width x height x 4 bytes reserved above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL delivers the bottom row first, while the image is stored from the top.
    flip_rows(img);
    // The alpha channel carries blending leftovers; a screenshot is opaque.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

}  // namespace engine::render
