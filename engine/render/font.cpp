/*
 * Turns a TrueType file into a glyph atlas at one pixel size, and places text from that atlas as
 * quads. Bytes from disk or from the program itself pass through from_bytes(), where a font is
 * accepted or refused; bake() relies on that and only measures and packs. Layout adds up widths in
 * atlas pixels and scales them by the wanted line size over the baked line height, so one atlas
 * serves many sizes. Code points outside the baked ranges are looked up as '?', which is also how
 * malformed UTF-8 shows.
 */
#include "engine/render/font.h"

#include <algorithm>
#include <cmath>

#include "engine/core/file_read.h"
#include "engine/render/font_check.h"

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

// Compiled in from the content's own font at build time (see CMakeLists.txt).
extern const std::uint8_t velmora_builtin_font[];
// The array is declared without a bound, so sizeof cannot give its length; it comes as this second
// symbol.
extern const std::size_t velmora_builtin_font_size;

namespace engine::render {

// The pointer goes into `glyphs` and dies when that vector changes. It is null only when neither
// the character nor '?' is present, as in an atlas that was never baked; layout and measuring then
// give the character no width.
const Glyph* GlyphAtlas::glyph(std::uint32_t cp) const {
    if (cp < glyphs.size() && glyphs[cp].present) return &glyphs[cp];
    if ('?' < glyphs.size() && glyphs['?'].present) return &glyphs['?'];
    return nullptr;
}

std::unique_ptr<FontFile> FontFile::load(const std::filesystem::path& file, std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (auto why = read_file_capped(file, file_caps::kMedia, bytes); !why.empty()) {
        if (error) *error = file.string() + ": " + why;
        return nullptr;
    }
    return from_bytes(std::move(bytes), file.stem().string(), error);
}

std::unique_ptr<FontFile> FontFile::from_bytes(std::vector<std::uint8_t> bytes, std::string name, std::string* error) {
    // The decoder trusts the file's offsets: it only sees a file whose every
    // reachable offset has been checked.
    if (auto why = check_truetype(bytes); !why.empty()) {
        if (error) *error = name + ": damaged font (" + why + ")";
        return nullptr;
    }
    std::unique_ptr<FontFile> f(new FontFile());
    // stbtt_fontinfo keeps a raw pointer into the bytes, so they reach their final owner before it
    // is set up. `info` is not kept: bake() makes its own from `data_`.
    f->data_ = std::move(bytes);
    stbtt_fontinfo info;
    if (stbtt_GetFontOffsetForIndex(f->data_.data(), 0) != 0 || !stbtt_InitFont(&info, f->data_.data(), 0)) {
        if (error) *error = name + ": not a TrueType font";
        return nullptr;
    }
    // A glyph whose box is turned inside out would pack as a negative
    // rectangle, which walks stb's packer off its list when the atlas is made.
    for (int cp = 32; cp < 256; ++cp) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const int glyph = stbtt_FindGlyphIndex(&info, cp);
        if (glyph != 0 && stbtt_GetGlyphBox(&info, glyph, &x0, &y0, &x1, &y1) && (x1 < x0 || y1 < y0)) {
            if (error) *error = name + ": damaged font (glyph of character " + std::to_string(cp) + " has an inside-out box)";
            return nullptr;
        }
    }
    f->name_ = std::move(name);
    return f;
}

// Goes through the same checks as a file, so this can also return null.
std::unique_ptr<FontFile> FontFile::builtin() {
    std::string ignored;
    return from_bytes({velmora_builtin_font, velmora_builtin_font + velmora_builtin_font_size}, "built-in", &ignored);
}

FontFile::~FontFile() = default;

std::optional<GlyphAtlas> FontFile::bake(float pixel_size) const {
    stbtt_fontinfo info;
    int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (!stbtt_InitFont(&info, data_.data(), offset)) return std::nullopt;
    GlyphAtlas a;
    a.pixel_size = pixel_size;
    // The scale is pixel_size / (ascent - descent) in font units; check_truetype has refused a
    // font where that difference is not positive. With 1900 and -500 at 48 px it is 0.02, giving a
    // baked ascent of 38 and a descent of -10.
    float scale = stbtt_ScaleForPixelHeight(&info, pixel_size);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    a.ascent = float(asc) * scale;
    a.descent = float(desc) * scale;
    a.line_gap = float(gap) * scale;

    // Grow the atlas until everything fits; at 128 px that is 1024 x 1024.
    for (int side = 256; side <= 4096; side *= 2) {
        a.width = a.height = side;
        // The packer draws straight into this buffer through a raw pointer, so it must not be
        // resized before stbtt_PackEnd. Each round starts again from zeros at the new side.
        a.alpha.assign(std::size_t(side) * std::size_t(side), 0);
        stbtt_pack_context pc;
        // One pixel of padding keeps neighbouring glyphs from bleeding into each other when the
        // texture is sampled with blending.
        if (!stbtt_PackBegin(&pc, a.alpha.data(), side, side, 0, 1, nullptr)) return std::nullopt;
        // Small sizes get twice the horizontal texels. stb divides the offsets back down, so quads
        // and advances stay in plain baked pixels.
        stbtt_PackSetOversampling(&pc, pixel_size < 40 ? 2 : 1, 1);
        stbtt_packedchar chars[224];
        // Zeroing leaves the explicit code point list null, which makes stb take consecutive code
        // points from the first one. The ranges are 32..126 and 160..255, sharing `chars` with the
        // second starting at entry 95.
        stbtt_pack_range ranges[2] = {};
        ranges[0].font_size = pixel_size;
        ranges[0].first_unicode_codepoint_in_range = 32;
        ranges[0].num_chars = 95;
        ranges[0].chardata_for_range = chars;
        ranges[1].font_size = pixel_size;
        ranges[1].first_unicode_codepoint_in_range = 160;
        ranges[1].num_chars = 96;
        ranges[1].chardata_for_range = chars + 95;
        bool ok = stbtt_PackFontRanges(&pc, data_.data(), 0, ranges, 2) != 0;
        stbtt_PackEnd(&pc);
        if (!ok) continue;
        // Entries outside the two ranges, such as control characters, keep present = false and so
        // resolve to '?'.
        a.glyphs.assign(256, Glyph{});
        auto fill = [&](int first, int count, const stbtt_packedchar* src) {
            for (int i = 0; i < count; ++i) {
                const auto& c = src[i];
                Glyph& g = a.glyphs[std::size_t(first + i)];
                g.u0 = float(c.x0) / float(side);
                g.v0 = float(c.y0) / float(side);
                g.u1 = float(c.x1) / float(side);
                g.v1 = float(c.y1) / float(side);
                g.x0 = c.xoff;
                g.y0 = c.yoff;
                g.x1 = c.xoff2;
                g.y1 = c.yoff2;
                g.advance = c.xadvance;
                // A character the font lacks maps to glyph 0 and is marked absent, so '?' is used
                // instead of the font's own missing-glyph box. Space counts as present regardless,
                // or it could turn into a '?'.
                g.present = stbtt_FindGlyphIndex(&info, first + i) != 0 || first + i == 32;
            }
        };
        fill(32, 95, chars);
        fill(160, 96, chars + 95);
        return a;
    }
    return std::nullopt;
}

std::vector<std::uint32_t> decode_utf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow; -1 marks a stray continuation byte or a value
        // that cannot start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra == 0) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (extra < 0 || i + std::size_t(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
        // bytes. C3 A9 gives 3, then 3 * 64 + 41 = 233.
        std::uint32_t cp = c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: C3 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

namespace {

float line_height(const GlyphAtlas& a) { return a.ascent - a.descent; }

float advance_of(const GlyphAtlas& a, std::uint32_t cp) {
    const Glyph* g = a.glyph(cp);
    return g ? g->advance : 0.0f;
}

}  // namespace

float measure_line(const GlyphAtlas& atlas, std::string_view utf8, float size) {
    if (atlas.pixel_size <= 0 || line_height(atlas) <= 0) return 0;
    float k = size / line_height(atlas);
    float w = 0;
    for (auto cp : decode_utf8(utf8)) w += advance_of(atlas, cp);
    return w * k;
}

std::vector<PlacedGlyph> layout_text(const GlyphAtlas& atlas, std::string_view utf8, const TextStyle& style,
                                     glm::vec4 rect) {
    std::vector<PlacedGlyph> out;
    if (atlas.glyphs.empty() || line_height(atlas) <= 0 || style.size <= 0) return out;
    const float k = style.size / line_height(atlas);
    // With a baked line height of 48 and a size of 24, k is 0.5 and a 300 px rectangle holds 600
    // atlas pixels.
    const float max_w = rect.z / k;  // in atlas pixels

    // Break into lines of code points.
    std::vector<std::vector<std::uint32_t>> lines(1);
    std::vector<float> widths(1, 0.0f);
    auto cps = decode_utf8(utf8);
    std::size_t i = 0;
    while (i < cps.size()) {
        if (cps[i] == '\n') {
            lines.emplace_back();
            widths.push_back(0);
            ++i;
            continue;
        }
        // The next word with the spaces before it.
        std::size_t j = i;
        while (j < cps.size() && cps[j] == ' ') ++j;
        while (j < cps.size() && cps[j] != ' ' && cps[j] != '\n') ++j;
        float w = 0;
        for (std::size_t t = i; t < j; ++t) w += advance_of(atlas, cps[t]);
        // A word wider than the rectangle stays on a line that is still empty and overflows it,
        // instead of leaving a blank line above. The 0.01 absorbs rounding when text fits exactly.
        if (style.wrap && !lines.back().empty() && widths.back() + w > max_w + 0.01f) {
            lines.emplace_back();
            widths.push_back(0);
            while (i < j && cps[i] == ' ') ++i;  // no leading blanks on a wrapped line
            w = 0;
            for (std::size_t t = i; t < j; ++t) w += advance_of(atlas, cps[t]);
        }
        lines.back().insert(lines.back().end(), cps.begin() + std::ptrdiff_t(i), cps.begin() + std::ptrdiff_t(j));
        widths.back() += w;
        i = j;
    }

    const float lh = style.size * style.line_spacing;
    // Line spacing counts only between lines: three lines of size 24 at spacing 1.5 take 2 * 36 +
    // 24 = 96. A block taller than the rectangle spills out equally above and below when centred,
    // and upwards when aligned to the bottom.
    const float block = lh * float(lines.size() - 1) + style.size;
    float top = rect.y;
    if (style.v == VAlign::Middle)
        top = rect.y + (rect.w - block) * 0.5f;
    else if (style.v == VAlign::Bottom)
        top = rect.y + rect.w - block;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        float lw = widths[l] * k;
        float x = rect.x;
        if (style.h == HAlign::Center)
            x = rect.x + (rect.z - lw) * 0.5f;
        else if (style.h == HAlign::Right)
            x = rect.x + rect.z - lw;
        float baseline = top + float(l) * lh + atlas.ascent * k;
        for (auto cp : lines[l]) {
            const Glyph* g = atlas.glyph(cp);
            if (!g) continue;
            // A glyph without area, such as a space, makes no quad but still moves the pen.
            if (g->x1 > g->x0 && g->y1 > g->y0)
                out.push_back({{x + g->x0 * k, baseline + g->y0 * k},
                               {x + g->x1 * k, baseline + g->y1 * k},
                               {g->u0, g->v0},
                               {g->u1, g->v1}});
            x += g->advance * k;
        }
    }
    return out;
}

}  // namespace engine::render
