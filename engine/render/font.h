#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas texture coordinates
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen, y down, in atlas pixels
    float advance = 0;
    bool present = false;
};

// One font baked at one pixel size: an alpha atlas for ASCII and Latin-1.
struct GlyphAtlas {
    float pixel_size = 0;
    float ascent = 0, descent = 0, line_gap = 0;  // baked pixels; descent is negative
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
    std::vector<Glyph> glyphs;  // indexed by code point, 0..255
    const Glyph* glyph(std::uint32_t cp) const;
};

// A TrueType file in memory.
class FontFile {
public:
    // Null, with the reason in `error`, for a file that is missing, too
    // large or damaged (see check_truetype).
    static std::unique_ptr<FontFile> load(const std::filesystem::path& file, std::string* error);
    static std::unique_ptr<FontFile> from_bytes(std::vector<std::uint8_t> bytes, std::string name, std::string* error);
    // The font compiled into the program, for when no file will do.
    static std::unique_ptr<FontFile> builtin();
    ~FontFile();
    std::optional<GlyphAtlas> bake(float pixel_size) const;
    const std::string& name() const { return name_; }

private:
    FontFile() = default;
    std::string name_;
    std::vector<unsigned char> data_;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 24;  // pixel height of a line (ascent - descent)
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    bool wrap = true;
    float line_spacing = 1.0f;
};

// A glyph placed on screen (pixels, y down) with its atlas coordinates.
struct PlacedGlyph {
    glm::vec2 p0, p1;
    glm::vec2 uv0, uv1;
};

// Lays UTF-8 text into a rectangle (x, y, w, h; y down). Lines break at '\n'
// and, with wrap on, between words that would pass the right edge. Text that
// does not fit vertically overflows rather than vanishing.
std::vector<PlacedGlyph> layout_text(const GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style,
                                     glm::vec4 rect);
// Width of one line of text at a size, in pixels.
float measure_line(const GlyphAtlas& atlas, std::string_view utf8, float size);

// Decodes UTF-8; malformed bytes become U+FFFD (drawn as '?').
std::vector<std::uint32_t> decode_utf8(std::string_view s);

}  // namespace engine::render
