/*
 * Wraps OpenGL objects in owning handles, builds shader programs from source, and manages the
 * render target that frames are drawn into. A RenderTarget frame runs in order: resize() picks the
 * size and sample count, the caller draws into draw_fbo(), resolve() flattens multisampled colour,
 * and present() stretches the flat image onto the window. In window mode the last two do nothing,
 * since drawing goes straight to framebuffer 0. All of it needs a current GL context.
 */
#include "engine/render/gl_objects.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/log.h"

namespace engine::render {

void delete_buffer(GLuint id) { glDeleteBuffers(1, &id); }
void delete_vertex_array(GLuint id) { glDeleteVertexArrays(1, &id); }
void delete_texture(GLuint id) { glDeleteTextures(1, &id); }
void delete_framebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
void delete_renderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
void delete_program(GLuint id) { glDeleteProgram(id); }

// glGenBuffers, like the other glGen calls here, only reserves a name; the object comes into being
// when the caller first binds it.
GlBuffer make_buffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return GlBuffer(id);
}
GlVertexArray make_vertex_array() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return GlVertexArray(id);
}
GlTexture make_texture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return GlTexture(id);
}

namespace {

// Returns the shader name, or 0 after logging the compiler's message. The source goes in without a
// length, so it must be null-terminated.
GLuint compile(std::string_view name, GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The log length can be 0, so at least one zero byte is kept and text.data() stays a valid
        // empty string.
        std::vector<char> text(std::size_t(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, text.data());
        log_error("render: shader \"" + std::string(name) + "\" (" +
                  (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + ") does not compile: " + text.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Both stages are compiled before either result is checked, so one run logs the errors of both. On
// each early return program_ keeps the name 0, and valid() reports false.
ShaderProgram::ShaderProgram(std::string_view name, const char* vertex_src, const char* fragment_src) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertex_src);
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragment_src);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it once the program itself is deleted.
    // From here on just the program name needs cleaning up.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(std::size_t(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(p, len, nullptr, text.data());
        log_error("render: shader \"" + std::string(name) + "\" does not link: " + text.data());
        glDeleteProgram(p);
        return;
    }
    program_ = GlName<delete_program>(p);
}

// The location is looked up in program_, but glUniform writes to whichever program is current, so
// use() must come first. A name the linked program lacks gives location -1, which GL ignores
// silently. The same holds for the other overloads.
void ShaderProgram::set(const char* name, const glm::vec2& v) const {
    glUniform2fv(uniform(name), 1, glm::value_ptr(v));
}
void ShaderProgram::set(const char* name, const glm::vec3& v) const {
    glUniform3fv(uniform(name), 1, glm::value_ptr(v));
}
void ShaderProgram::set(const char* name, const glm::vec4& v) const {
    glUniform4fv(uniform(name), 1, glm::value_ptr(v));
}
// glm stores matrices column by column, as GL expects, hence no transpose.
void ShaderProgram::set(const char* name, const glm::mat4& m) const {
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

// Sizes are raised to at least 1 and sample counts below 2 become 0, so resize(0, 720, 1) yields a
// 1 x 720 target without MSAA.
bool RenderTarget::resize(int width, int height, int samples, bool window) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    if (samples < 2 || window) samples = 0;
    // Offscreen objects and their recorded size are left alone here, so a later switch back at the
    // same size and sample count reuses them.
    if (window) {
        width_ = width;
        height_ = height;
        samples_ = 0;
        window_ = true;
        return true;
    }
    window_ = false;
    width_ = width;
    height_ = height;
    // Compares the sample count that was asked for, not the one obtained. If 8 was refused,
    // fbo_samples_ is 8 and fbo_samples_actual_ is 0, so asking for 8 again keeps the existing
    // objects instead of retrying. samples_ is restored because window mode may have zeroed it.
    if (width == fbo_size_.x && height == fbo_size_.y && samples == fbo_samples_ && resolve_fbo_) {
        samples_ = fbo_samples_actual_;
        return true;
    }
    fbo_size_ = {width, height};
    fbo_samples_ = samples;
    samples_ = samples;
    // The resolve objects below are always replaced, and moving a new handle in deletes the old
    // name. The MSAA ones are rebuilt only for samples_ > 1, so old ones must be dropped here.
    msaa_fbo_.reset();
    msaa_color_.reset();
    msaa_depth_.reset();
    GLuint id = 0;

    glGenTextures(1, &id);
    resolve_color_ = GlTexture(id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with only level 0 present, sampling the
    // texture would treat it as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &id);
    resolve_depth_ = GlRenderbuffer(id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &id);
    resolve_fbo_ = GlFramebuffer(id);
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolve_color_.id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, resolve_depth_.id());
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    // Colour and depth take the same sample count, since a framebuffer with mixed counts is
    // incomplete. The colour format matches the resolve texture's so that resolve() can blit
    // between them.
    if (ok && samples_ > 1) {
        glGenRenderbuffers(1, &id);
        msaa_color_ = GlRenderbuffer(id);
        glBindRenderbuffer(GL_RENDERBUFFER, id);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &id);
        msaa_depth_ = GlRenderbuffer(id);
        glBindRenderbuffer(GL_RENDERBUFFER, id);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
        glGenFramebuffers(1, &id);
        msaa_fbo_ = GlFramebuffer(id);
        glBindFramebuffer(GL_FRAMEBUFFER, id);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa_color_.id());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaa_depth_.id());
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Drivers may refuse the sample count; drawing without MSAA beats a black screen.
            log_warning("render: multisampled target refused, drawing without anti-aliasing");
            msaa_fbo_.reset();
            // With 0 samples draw_fbo() falls back to resolve_fbo_, which has its own depth buffer
            // and can be drawn to directly. ok stays true, so the caller still gets a working
            // target.
            samples_ = 0;
        }
    }
    // A rebuild ends with framebuffer 0 bound, so the caller has to bind draw_fbo() before drawing
    // offscreen.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    fbo_samples_actual_ = samples_;
    if (!ok)
        log_error("render: offscreen target " + std::to_string(width) + "x" + std::to_string(height) + " incomplete");
    return ok;
}

// Copies colour only; depth stays in the multisampled buffer. Source and destination rectangles
// are equal because a multisample blit cannot scale. Framebuffer 0 is bound afterwards.
void RenderTarget::resolve() const {
    if (window_ || samples_ <= 1) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_fbo_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_.id());
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads resolve_fbo_, so with MSAA resolve() must run first or the window shows an older image.
// Equal sizes copy pixel for pixel; otherwise linear filtering smooths the scaling.
void RenderTarget::present(int window_width, int window_height) const {
    if (window_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve_fbo_.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, window_width, window_height, GL_COLOR_BUFFER_BIT,
                      (window_width == width_ && window_height == height_) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::render
