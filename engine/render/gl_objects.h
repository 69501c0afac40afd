#pragma once
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <utility>

namespace engine::render {

// Move-only owner of one GL name. The deleter runs only while a context is
// current, which is the caller's promise (the renderer dies before its window).
template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint id) : id_(id) {}
    GlName(GlName&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    GlName& operator=(GlName&& o) noexcept {
        if (this != &o) {
            reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    ~GlName() { reset(); }
    void reset() {
        if (id_) Delete(id_);
        id_ = 0;
    }
    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    GLuint id_ = 0;
};

void delete_buffer(GLuint id);
void delete_vertex_array(GLuint id);
void delete_texture(GLuint id);
void delete_framebuffer(GLuint id);
void delete_renderbuffer(GLuint id);
void delete_program(GLuint id);

using GlBuffer = GlName<delete_buffer>;
using GlVertexArray = GlName<delete_vertex_array>;
using GlTexture = GlName<delete_texture>;
using GlFramebuffer = GlName<delete_framebuffer>;
using GlRenderbuffer = GlName<delete_renderbuffer>;

GlBuffer make_buffer();
GlVertexArray make_vertex_array();
GlTexture make_texture();

// A linked program. Compile errors are logged with the program's name and
// leave an invalid program, which draws nothing instead of crashing.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(std::string_view name, const char* vertex_src, const char* fragment_src);
    bool valid() const { return bool(program_); }
    void use() const { glUseProgram(program_.id()); }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_.id(), name); }
    void set(const char* name, float v) const { glUniform1f(uniform(name), v); }
    void set(const char* name, int v) const { glUniform1i(uniform(name), v); }
    void set(const char* name, const glm::vec2& v) const;
    void set(const char* name, const glm::vec3& v) const;
    void set(const char* name, const glm::vec4& v) const;
    void set(const char* name, const glm::mat4& m) const;

private:
    GlName<delete_program> program_;
};

// Colour + depth target, optionally multisampled, with a single-sample
// resolve texture that screenshots read back.
class RenderTarget {
public:
    // window: the default framebuffer stands in (no offscreen objects).
    bool resize(int width, int height, int samples, bool window = false);
    bool is_window() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    GLuint draw_fbo() const { return window_ ? 0 : samples_ > 1 ? msaa_fbo_.id() : resolve_fbo_.id(); }
    GLuint read_fbo() const { return window_ ? 0 : resolve_fbo_.id(); }
    GLuint resolve_fbo() const { return resolve_fbo_.id(); }
    // Multisample -> single sample (no-op without MSAA).
    void resolve() const;
    // Copies the resolved image to the window's back buffer.
    void present(int window_width, int window_height) const;

private:
    int width_ = 0, height_ = 0, samples_ = 0;
    bool window_ = false;
    glm::ivec2 fbo_size_{0, 0};  // what the offscreen objects were made for
    int fbo_samples_ = -1, fbo_samples_actual_ = 0;
    GlFramebuffer msaa_fbo_, resolve_fbo_;
    GlRenderbuffer msaa_color_, msaa_depth_, resolve_depth_;
    GlTexture resolve_color_;
};

}  // namespace engine::render
