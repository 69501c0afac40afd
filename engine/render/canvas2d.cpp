/*
 * Draws 2D shapes, sprites and text by collecting triangles on the CPU and sending them to OpenGL
 * in one upload. begin() resets the lists, the drawing calls append vertices, and use() closes the
 * running batch when the shader kind or texture changes; end() then draws the batches in call
 * order, so later calls cover earlier ones. Two caches load sprites and fonts on first request and
 * remember failures too. Batches hold only GL texture ids, so a texture must stay alive until
 * end(). Uploads, init() and end() need a current GL context.
 */
#include "engine/render/canvas2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/shaders.h"

namespace engine::render {

// Leaves the new texture bound to GL_TEXTURE_2D. That does not disturb recorded drawing, because
// end() binds the texture of each textured batch itself.
Texture TextureCache::upload_rgba(int w, int h, const unsigned char* rgba, bool smooth, bool mipmaps) {
    Texture t;
    t.tex = make_texture();
    t.width = w;
    t.height = h;
    glBindTexture(GL_TEXTURE_2D, t.tex.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GL's default minifying filter reads mip levels, and a texture without them would be
    // incomplete, so a filter is set in every case. Mipmaps are ignored when smooth is false.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    !smooth   ? GL_NEAREST
                    : mipmaps ? GL_LINEAR_MIPMAP_NEAREST
                              : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (smooth && mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return t;
}

const Texture& TextureCache::white() {
    if (!white_.tex) {
        const unsigned char px[4] = {255, 255, 255, 255};
        white_ = upload_rgba(1, 1, px, false);
    }
    return white_;
}

const Texture& TextureCache::disc() {
    if (!disc_.tex) {
        constexpr int n = 64;
        std::vector<unsigned char> px(std::size_t(n) * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Texel centres are mapped to -1..1, so the disc has radius 1 and touches the
                // texture's edges.
                float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
                // Scaling by n / 2 turns the distance to the rim into texels, which gives a soft
                // edge one texel wide. At x=0, y=32 the distance from the centre is about 0.9845,
                // so a is about 0.496 and the stored alpha 126; corners clamp to 0. Colour stays
                // white throughout, so filtering at the rim brings in no dark fringe.
                float a = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * n * 0.5f, 0.0f, 1.0f);
                px[(std::size_t(y) * n + std::size_t(x)) * 4 + 3] = static_cast<unsigned char>(a * 255.0f);
            }
        disc_ = upload_rgba(n, n, px.data(), true);
    }
    return disc_;
}

// Null means "draw without a texture": quad() then falls back to the plain colour.
const Texture* TextureCache::get(std::string_view name) {
    if (name.empty()) return nullptr;
    auto it = by_name_.find(std::string(name));
    if (it != by_name_.end()) return it->second.get();
    std::unique_ptr<Texture> tex;
    // Names come from content files: keep them inside the sprite folder.
    bool safe = name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
                name.find("..") == std::string_view::npos;
    if (!safe) {
        log_warning("render: sprite name \"" + std::string(name) + "\" is not a plain name; drawn as its colour");
    } else {
        std::string err;
        const auto file = folder_ / (std::string(name) + ".png");
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            log_warning("render: sprite \"" + std::string(name) + "\" not found in " + folder_.string() +
                        "; drawn as its colour");
        } else if (auto img = load_image(file, &err)) {
            tex = std::make_unique<Texture>(upload_rgba(img->width, img->height, img->rgba.data(), true));
        } else {
            // A damaged sprite shows as unmistakably wrong rather than as nothing.
            log_warning("render: sprite \"" + std::string(name) + "\" is damaged (" + err + "); drawn magenta");
            const unsigned char magenta[16] = {255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255};
            tex = std::make_unique<Texture>(upload_rgba(2, 2, magenta, false));
        }
    }
    // A null result is stored as well, so a missing or rejected name is logged once and not looked
    // up on disk again. The texture lives on the heap, so the returned pointer survives later
    // insertions.
    auto* p = tex.get();
    by_name_.emplace(std::string(name), std::move(tex));
    return p;
}

// Falls back from the named font to the first loadable .ttf in the folder, then to the built-in
// one. The result is kept under the requested name, so the search and its warning happen once per
// name; it can be null if even the built-in font fails.
const FontFile* FontCache::file(std::string_view name) {
    auto it = files_.find(name);
    if (it != files_.end()) return it->second.get();
    std::unique_ptr<FontFile> f;
    std::string err;
    if (!name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos)
        f = FontFile::load(folder_ / (std::string(name) + ".ttf"), &err);
    if (!f) {
        if (!err.empty()) log_warning("render: font \"" + std::string(name) + "\": " + err);
        std::error_code ec;
        std::vector<std::filesystem::path> found;
        for (auto& e : std::filesystem::directory_iterator(folder_, ec))
            if (e.path().extension() == ".ttf") found.push_back(e.path());
        // Directory order is unspecified; sorting makes the fallback the same on every run.
        std::sort(found.begin(), found.end());
        for (auto& p : found)
            if ((f = FontFile::load(p, nullptr))) break;
        if (!f) f = FontFile::builtin();
        log_warning("render: font \"" + std::string(name) + "\" not usable from " + folder_.string() + "; using " +
                    (f ? f->name() : std::string("no font, text is not drawn")));
    }
    auto* p = f.get();
    files_.emplace(std::string(name), std::move(f));
    return p;
}

// Sizes share an atlas per bucket: 17 to 24 pixels all use the 24 bake. Anything above 128 uses
// the 128 bake and is enlarged.
const BakedFont* FontCache::get(std::string_view name, float pixel_size) {
    // Bake at the next size up so downscaled glyphs stay crisp.
    static constexpr int kSizes[] = {16, 24, 32, 48, 64, 96, 128};
    int bucket = kSizes[std::size(kSizes) - 1];
    for (int s : kSizes)
        if (float(s) >= pixel_size) {
            bucket = s;
            break;
        }
    auto key = std::make_pair(std::string(name), bucket);
    auto it = baked_.find(key);
    if (it != baked_.end()) return it->second.get();
    std::unique_ptr<BakedFont> baked;
    if (const FontFile* f = file(name)) {
        if (auto atlas = f->bake(float(bucket))) {
            baked = std::make_unique<BakedFont>();
            baked->atlas = std::move(*atlas);
            std::vector<unsigned char> rgba(baked->atlas.alpha.size() * 4);
            for (std::size_t i = 0; i < baked->atlas.alpha.size(); ++i) {
                // Glyph coverage goes into red alone; the other channels are constant 255, so the
                // texture's alpha says nothing about the glyph's shape.
                rgba[i * 4 + 0] = baked->atlas.alpha[i];
                rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = 255;
            }
            // Baked at most 1.5x the drawn size: plain bilinear reads it well, and a
            // software rasteriser pays dearly for mip levels.
            baked->texture =
                TextureCache::upload_rgba(baked->atlas.width, baked->atlas.height, rgba.data(), true, false);
            // Only the pixels are dropped; the rest of the atlas stays, since text() passes it to
            // layout_text().
            baked->atlas.alpha.clear();  // on the GPU now
            baked->atlas.alpha.shrink_to_fit();
        }
    }
    auto* p = baked.get();
    baked_.emplace(std::move(key), std::move(baked));
    return p;
}

bool Canvas2D::init(const std::filesystem::path& content_dir) {
    textures_.set_folder(content_dir / "sprites");
    fonts_.set_folder(content_dir / "fonts");
    plain_ = ShaderProgram("canvas plain", shaders::kCanvasVertex, shaders::kCanvasPlainFragment);
    sprite_ = ShaderProgram("canvas sprite", shaders::kCanvasVertex, shaders::kCanvasSpriteFragment);
    glyph_ = ShaderProgram("canvas glyph", shaders::kCanvasVertex, shaders::kCanvasGlyphFragment);
    vao_ = make_vertex_array();
    vbo_ = make_buffer();
    glBindVertexArray(vao_.id());
    // Must be bound before the attribute pointers are set, because each pointer call records the
    // buffer bound at that moment in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, color)));
    glBindVertexArray(0);
    return plain_.valid() && sprite_.valid() && glyph_.valid();
}

void Canvas2D::begin(int width, int height) {
    width_ = float(width);
    height_ = float(height);
    verts_.clear();
    batches_.clear();
    batch_start_ = 0;
    current_kind_ = Kind::Plain;
    current_tex_ = 0;
}

// Call before appending vertices: those already stored belong to the old kind and texture, and
// closing the batch here fixes that range.
void Canvas2D::use(Kind kind, GLuint tex) {
    if (kind != current_kind_ || tex != current_tex_) close_batch();
    current_kind_ = kind;
    current_tex_ = tex;
}

// Corners go around the quad, and uv holds two opposite corners (u0, v0, u1, v1), unlike the x, y,
// width, height of rect(). Nearly transparent quads are skipped before use(), so they cannot split
// a batch.
void Canvas2D::quad(const glm::vec2 (&p)[4], const glm::vec4& color, const Texture* tex, const glm::vec4& uv) {
    if (color.w <= 0.001f) return;
    use(tex ? Kind::Sprite : Kind::Plain, tex ? tex->tex.id() : 0);
    V a{p[0], {uv.x, uv.y}, color}, b{p[1], {uv.z, uv.y}, color};
    V c{p[2], {uv.z, uv.w}, color}, d{p[3], {uv.x, uv.w}, color};
    verts_.insert(verts_.end(), {a, b, c, a, c, d});
}

void Canvas2D::rect(const glm::vec4& r, const glm::vec4& color, const Texture* tex, const glm::vec4& uv) {
    const glm::vec2 p[4] = {{r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}, {r.x, r.y + r.w}};
    quad(p, color, tex, uv);
}

// The side bars are shortened by t at both ends so that no corner is covered twice, which would
// show with a translucent colour. For a height of 50 and t = 2 they are 46 high. This needs t to
// be at most half the height.
void Canvas2D::frame(const glm::vec4& r, float t, const glm::vec4& color) {
    rect({r.x, r.y, r.z, t}, color);
    rect({r.x, r.y + r.w - t, r.z, t}, color);
    rect({r.x, r.y + t, t, r.w - 2 * t}, color);
    rect({r.x + r.z - t, r.y + t, t, r.w - 2 * t}, color);
}

void Canvas2D::text(std::string_view utf8, const glm::vec4& r, const glm::vec4& color, const TextStyle& style,
                    std::string_view font) {
    if (utf8.empty() || color.w <= 0.001f) return;
    const BakedFont* f = fonts_.get(font, style.size);
    if (!f) return;
    // One call serves the whole string, as its glyphs come from a single atlas.
    use(Kind::Glyph, f->texture.tex.id());
    for (auto& g : layout_text(f->atlas, utf8, style, r)) {
        V a{{g.p0.x, g.p0.y}, {g.uv0.x, g.uv0.y}, color}, b{{g.p1.x, g.p0.y}, {g.uv1.x, g.uv0.y}, color};
        V c{{g.p1.x, g.p1.y}, {g.uv1.x, g.uv1.y}, color}, d{{g.p0.x, g.p1.y}, {g.uv0.x, g.uv1.y}, color};
        verts_.insert(verts_.end(), {a, b, c, a, c, d});
    }
}

// An empty range adds no batch, so switching kinds without drawing costs nothing. Two rects
// followed by a sprite give a plain batch of 12 vertices starting at 0, and the sprite's starts at
// 12.
void Canvas2D::close_batch() {
    if (verts_.size() > batch_start_)
        batches_.push_back({current_kind_, current_tex_, GLsizei(batch_start_), GLsizei(verts_.size() - batch_start_)});
    batch_start_ = verts_.size();
}

void Canvas2D::end() {
    close_batch();
    if (batches_.empty() || !plain_.valid() || !sprite_.valid() || !glyph_.valid()) {
        begin(int(width_), int(height_));
        return;
    }
    // Batches rely on draw order rather than depth, and quads may have either winding. These
    // settings and the blending below remain in force after end() returns.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that coverage accumulates: 0.5 over an opaque target
    // stays 1.0, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (auto* p : {&plain_, &sprite_, &glyph_}) {
        p->use();
        p->set("u_screen", glm::vec2(width_, height_));
        p->set("u_texture", 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts_.size() * sizeof(V)), verts_.data(), GL_STREAM_DRAW);
    // Starts null so that the first batch selects its program; the loop above left the glyph
    // program current.
    const ShaderProgram* bound = nullptr;
    for (auto& b : batches_) {
        const ShaderProgram* p = b.kind == Kind::Plain ? &plain_ : b.kind == Kind::Sprite ? &sprite_ : &glyph_;
        if (p != bound) p->use();
        bound = p;
        if (b.kind != Kind::Plain) glBindTexture(GL_TEXTURE_2D, b.tex);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    glBindVertexArray(0);
    draws_ = batches_.size();
    // Clears the recorded drawing but keeps the size, so the same vertices are not drawn again by
    // the next end().
    begin(int(width_), int(height_));
}

}  // namespace engine::render
