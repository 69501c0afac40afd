#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/gl_objects.h"

namespace engine::render {

struct Texture {
    GlTexture tex;
    int width = 0, height = 0;
};

// Sprites by name from content/sprites/<name>.png, loaded on first use. A
// missing sprite is reported once and drawn as its tint colour.
class TextureCache {
public:
    void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const Texture* get(std::string_view name);
    const Texture& white();
    // A soft-edged white disc (dots, round markers).
    const Texture& disc();
    static Texture upload_rgba(int w, int h, const unsigned char* rgba, bool smooth, bool mipmaps = true);

private:
    std::filesystem::path folder_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> by_name_;  // null: missing
    Texture white_, disc_;
};

struct BakedFont {
    GlyphAtlas atlas;
    Texture texture;
};

// Fonts by name from content/fonts/<name>.ttf, baked at a few pixel sizes and
// scaled between them. Falls back to any font in the folder, then to a
// system sans font, so text never silently disappears.
class FontCache {
public:
    void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const BakedFont* get(std::string_view name, float pixel_size);

private:
    const FontFile* file(std::string_view name);
    std::filesystem::path folder_;
    std::map<std::string, std::unique_ptr<FontFile>, std::less<>> files_;  // null: missing
    std::map<std::pair<std::string, int>, std::unique_ptr<BakedFont>> baked_;
};

// Batched screen-space quads (pixels, origin top-left) for the UI canvas,
// the immediate-mode GUI and overlays.
class Canvas2D {
public:
    bool init(const std::filesystem::path& content_dir);
    void begin(int width, int height);
    // Axis-aligned rectangle x, y, w, h.
    void rect(const glm::vec4& r, const glm::vec4& color, const Texture* tex = nullptr,
              const glm::vec4& uv = {0, 0, 1, 1});
    // Any four corners (clockwise from top-left), for rotated shapes.
    void quad(const glm::vec2 (&p)[4], const glm::vec4& color, const Texture* tex = nullptr,
              const glm::vec4& uv = {0, 0, 1, 1});
    void frame(const glm::vec4& r, float thickness, const glm::vec4& color);
    void text(std::string_view utf8, const glm::vec4& r, const glm::vec4& color, const TextStyle& style,
              std::string_view font = "");
    void end();
    std::size_t last_draw_count() const { return draws_; }
    float width() const { return width_; }
    float height() const { return height_; }

    TextureCache& textures() { return textures_; }
    FontCache& fonts() { return fonts_; }

private:
    struct V {
        glm::vec2 pos, uv;
        glm::vec4 color;
    };
    enum class Kind { Plain, Sprite, Glyph };
    struct Batch {
        Kind kind;
        GLuint tex;
        GLsizei first, count;
    };
    void close_batch();
    void use(Kind kind, GLuint tex);

    ShaderProgram plain_, sprite_, glyph_;
    GlVertexArray vao_;
    GlBuffer vbo_;
    // The whole frame's quads go up in one upload at end(); refilling one
    // buffer between draws would make the driver wait for each draw.
    std::vector<V> verts_;
    std::vector<Batch> batches_;
    std::size_t batch_start_ = 0;
    Kind current_kind_ = Kind::Plain;
    GLuint current_tex_ = 0;
    float width_ = 0, height_ = 0;
    std::size_t draws_ = 0;
    TextureCache textures_;
    FontCache fonts_;
};

}  // namespace engine::render
