/*
 * Draws the summary's rows into one picture. draw() makes a Canvas, stops with an error if its
 * font didn't load, sorts the rows' figures into one Series per measure and stacks four panel()
 * calls down the page. panel() fits its axis to the values and the target and paints through
 * Canvas, where shapes and text all end in blend(), the one place that clips and mixes pixels.
 * write_png() comes last and encodes the finished buffer. The image writer is compiled in as
 * static functions, so each source that includes this header carries its own copy.
 */
#pragma once
// The performance report's chart: four panels of bars, one bar group per
// level, each against its target line, drawn into an RGBA buffer by hand and
// written as a PNG. Text comes from the game's own font baker.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace report_chart {

struct Row {
    std::string label;
    double p50_ms = 0, p99_ms = 0, load_ms = 0, peak_mb = 0;
    double fps = -1;  // < 0: not measured
};

// fps is a floor that may be met exactly; the other three are ceilings that a value must stay
// below. summarize() fills the fields by position, so their order matters.
struct Targets {
    double frame_p99_ms, load_ms, peak_mb, fps;
};

struct Rgba {
    std::uint8_t r, g, b, a;
};

constexpr Rgba kInk{30, 34, 40, 255};
constexpr Rgba kGrid{222, 226, 232, 255};
constexpr Rgba kTarget{200, 40, 40, 255};
// The light shade is for the p50 bar, but both bars of a pair take their colour from the verdict
// on the p99.
constexpr Rgba kGood{46, 139, 87, 255};
constexpr Rgba kGoodLight{150, 205, 170, 255};
constexpr Rgba kBad{214, 72, 54, 255};
constexpr Rgba kBadLight{240, 170, 160, 255};
constexpr Rgba kMissing{170, 170, 170, 255};

// Four bytes per pixel, row by row from the top left, with y growing downwards. The buffer starts
// as opaque white. Without a font, shapes still draw and text() does nothing.
class Canvas {
public:
    Canvas(int w, int h, const std::filesystem::path& font_file) : w_(w), h_(h), px_(std::size_t(w * h) * 4, 255) {
        std::string err;
        font_ = engine::render::FontFile::load(font_file, &err);
    }
    bool has_font() const { return font_ != nullptr; }
    int width() const { return w_; }
    int height() const { return h_; }

    // Pixels outside the buffer are dropped, so callers needn't clip. Half coverage of kInk over
    // white gives a red of 255 * 0.5 + 30 * 0.5 = 142.5, stored as 142.
    void blend(int x, int y, Rgba c, float coverage = 1.0f) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        const float a = std::clamp(coverage * float(c.a) / 255.0f, 0.0f, 1.0f);
        std::uint8_t* p = &px_[(std::size_t(y) * std::size_t(w_) + std::size_t(x)) * 4];
        p[0] = std::uint8_t(float(p[0]) * (1 - a) + float(c.r) * a);
        p[1] = std::uint8_t(float(p[1]) * (1 - a) + float(c.g) * a);
        p[2] = std::uint8_t(float(p[2]) * (1 - a) + float(c.b) * a);
        p[3] = 255;
    }
    // x1 and y1 are not painted, so a bar of value 0, whose top equals its bottom, leaves no mark.
    // Corners may come in either order.
    void rect(int x0, int y0, int x1, int y1, Rgba c) {
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) blend(x, y, c);
    }
    // A dash of 8 paints 8 pixels and skips 8, counted from x0; 0 gives a solid line. Extra
    // thickness goes downwards.
    void hline(int x0, int x1, int y, Rgba c, int dash = 0, int thickness = 1) {
        for (int x = x0; x < x1; ++x)
            if (dash == 0 || ((x - x0) / dash) % 2 == 0)
                for (int t = 0; t < thickness; ++t) blend(x, y + t, c);
    }
    void vline(int x, int y0, int y1, Rgba c) {
        for (int y = y0; y < y1; ++y) blend(x, y, c);
    }

    enum class Align { Left, Center, Right };
    // Text with its top-left (or top-centre / top-right) at x, y.
    void text(int x, int y, const std::string& s, float size, Rgba c, Align align = Align::Left) {
        const auto* atlas = baked(size);
        if (!atlas) return;
        const float width = engine::render::measure_line(*atlas, s, size);
        float left = float(x);
        if (align == Align::Center) left -= width / 2;
        if (align == Align::Right) left -= width;
        engine::render::TextStyle style;
        style.size = size;
        style.wrap = false;
        for (const auto& g : engine::render::layout_text(*atlas, s, style, {left, float(y), width + size, size * 2})) {
            const int gx0 = int(std::floor(g.p0.x)), gy0 = int(std::floor(g.p0.y));
            const int gx1 = int(std::ceil(g.p1.x)), gy1 = int(std::ceil(g.p1.y));
            // The lower bound keeps glyphs without an area from causing a division by zero below.
            const float gw = std::max(1e-3f, g.p1.x - g.p0.x), gh = std::max(1e-3f, g.p1.y - g.p0.y);
            for (int py = gy0; py < gy1; ++py)
                for (int px = gx0; px < gx1; ++px) {
                    // Takes the pixel's centre, finds how far across the glyph it lies and reads
                    // the nearest atlas texel there. That texel's alpha becomes the coverage,
                    // which gives the smooth edges.
                    const float u = g.uv0.x + (float(px) + 0.5f - g.p0.x) / gw * (g.uv1.x - g.uv0.x);
                    const float v = g.uv0.y + (float(py) + 0.5f - g.p0.y) / gh * (g.uv1.y - g.uv0.y);
                    const int ax = std::clamp(int(u * float(atlas->width)), 0, atlas->width - 1);
                    const int ay = std::clamp(int(v * float(atlas->height)), 0, atlas->height - 1);
                    blend(px, py, c, float(atlas->alpha[std::size_t(ay * atlas->width + ax)]) / 255.0f);
                }
        }
    }

    bool write_png(const std::filesystem::path& file, std::string& error) const {
        std::vector<unsigned char> png;
        auto sink = [](void* ctx, void* data, int size) {
            auto* out = static_cast<std::vector<unsigned char>*>(ctx);
            out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        };
        if (!stbi_write_png_to_func(sink, &png, w_, h_, 4, px_.data(), w_ * 4)) {
            error = "could not encode the chart";
            return false;
        }
        // Written aside and renamed, so a reader never sees half a chart.
        const auto tmp = file.string() + ".part";
        {
            // The inner block closes the file before the rename.
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
            if (!out) {
                error = "cannot write " + tmp;
                return false;
            }
        }
        std::error_code ec;
        std::filesystem::rename(tmp, file, ec);
        if (ec) error = "cannot write " + file.string() + ": " + ec.message();
        return !ec;
    }

private:
    // Bakes each size once and keeps it under the size in quarter pixels: 17 becomes key 68. The
    // pointer stays good while other sizes are added, because std::map doesn't move its entries.
    const engine::render::GlyphAtlas* baked(float size) {
        if (!font_) return nullptr;
        const int key = int(std::lround(size * 4));
        auto it = atlases_.find(key);
        if (it == atlases_.end()) {
            auto a = font_->bake(size);
            if (!a) return nullptr;
            it = atlases_.emplace(key, std::move(*a)).first;
        }
        return &it->second;
    }

    int w_, h_;
    std::vector<std::uint8_t> px_;
    std::unique_ptr<engine::render::FontFile> font_;
    std::map<int, engine::render::GlyphAtlas> atlases_;
};

// "Level9B" -> "L9B", "Newlevel10" -> "N10": thirty labels must fit under the bars.
inline std::string short_label(const std::string& s) {
    if (s.rfind("Newlevel", 0) == 0) return "N" + s.substr(8);
    if (s.rfind("Level", 0) == 0) return "L" + s.substr(5);
    return s;
}

// A round axis step (1, 2 or 5 times a power of ten) giving about `ticks` lines.
inline double nice_step(double range, int ticks) {
    // `range` must be above zero for the logarithm. A range of 187.5 with 5 ticks gives raw 37.5
    // and mag 10; 10 and 20 are too small, so the step is 50.
    const double raw = range / std::max(1, ticks);
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * mag) return m * mag;
    return 10 * mag;
}

// Keeps about three digits at any size: 2 prints as "2.00", 37.5 as "37.5" and 150 as "150".
inline std::string number(double v) {
    char b[32];
    if (v >= 100)
        std::snprintf(b, sizeof b, "%.0f", v);
    else if (v >= 10)
        std::snprintf(b, sizeof b, "%.1f", v);
    else
        std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

// `dark` needs one entry per row, in row order. `light` is either empty or just as long, since
// panel() indexes both by row.
struct Series {
    std::vector<double> light, dark;  // light: optional second bar behind (p50 beside p99)
};

// One panel: bars per row, the target as a dashed line; `higher_is_better`
// flips which side of the target is red.
inline void panel(Canvas& c, int x0, int y0, int w, int h, const std::string& title, const std::vector<Row>& rows,
                  const Series& s, double target, bool higher_is_better) {
    const int top = y0 + 28, bottom = y0 + h - 26;
    c.text(x0, y0 + 4, title, 17, kInk);
    // Leaves 25 % above the target and 10 % above the tallest bar, then rounds up to a whole step.
    // With a target of 150 and lower bars, 187.5 becomes 200 in steps of 50.
    double top_value = target * 1.25;
    for (double v : s.dark) top_value = std::max(top_value, v * 1.1);
    for (double v : s.light) top_value = std::max(top_value, v * 1.1);
    const double step = nice_step(top_value, 5);
    top_value = std::ceil(top_value / step) * step;
    auto y_of = [&](double v) { return bottom - int(std::lround(v / top_value * double(bottom - top))); };
    // The slack keeps the topmost grid line when the repeated additions end slightly above
    // top_value.
    for (double v = 0; v <= top_value + 1e-9; v += step) {
        c.hline(x0, x0 + w, y_of(v), kGrid);
        c.text(x0 - 8, y_of(v) - 9, number(v), 13, kInk, Canvas::Align::Right);
    }
    c.vline(x0, top, bottom + 1, kInk);
    c.hline(x0, x0 + w, bottom, kInk);
    // At least one slot, so an empty list of rows doesn't divide by zero.
    const int n = std::max<int>(1, int(rows.size()));
    const double slot = double(w) / n;
    for (int i = 0; i < int(rows.size()); ++i) {
        const int sx = x0 + int(slot * i);
        const int cx = x0 + int(slot * (i + 0.5));
        const double v = s.dark[std::size_t(i)];
        c.text(cx, bottom + 5, short_label(rows[std::size_t(i)].label), 12, kInk, Canvas::Align::Center);
        if (v < 0) {
            c.text(cx, bottom - 18, "n/a", 11, kMissing, Canvas::Align::Center);
            continue;
        }
        // Meeting the target exactly passes for frame rate and fails for the rest, as in
        // summarize()'s table.
        const bool ok = higher_is_better ? v >= target : v < target;
        // Bars take 62 % of the slot, with 19 % free on each side. Thirty rows on 1680 pixels give
        // slots of 56 and bars of 34, or 17 each when a light bar stands to the left.
        const int bw = std::max(4, int(slot * 0.62));
        if (!s.light.empty()) {
            const double lv = s.light[std::size_t(i)];
            const int half = bw / 2;
            c.rect(sx + int(slot * 0.19), y_of(lv), sx + int(slot * 0.19) + half, bottom, ok ? kGoodLight : kBadLight);
            c.rect(sx + int(slot * 0.19) + half, y_of(v), sx + int(slot * 0.19) + bw, bottom, ok ? kGood : kBad);
        } else {
            c.rect(sx + int(slot * 0.19), y_of(v), sx + int(slot * 0.19) + bw, bottom, ok ? kGood : kBad);
        }
        c.text(cx, y_of(v) - 16, number(v), 11, kInk, Canvas::Align::Center);
    }
    // Drawn after the bars so that they can't cover the target line.
    c.hline(x0, x0 + w, y_of(target), kTarget, 8, 2);
    c.text(x0 + w, y_of(target) - 18, "target " + number(target), 13, kTarget, Canvas::Align::Right);
}

inline bool draw(const std::vector<Row>& rows, const Targets& t, const std::string& title, const std::string& subtitle,
                 const std::filesystem::path& font, const std::filesystem::path& file, std::string& error) {
    Canvas c(1800, 1340, font);
    if (!c.has_font()) {
        error = "cannot read the font " + font.string();
        return false;
    }
    c.text(90, 16, title, 28, kInk);
    c.text(90, 54, subtitle, 15, kInk);
    // The left margin of 90 holds the axis numbers. Four panels of 300 with gaps of 8 run from 84
    // to 1308, inside the height of 1340.
    const int x0 = 90, w = c.width() - x0 - 30, h = 300, gap = 8;
    int y = 84;
    Series frame, load, mem, fps;
    for (const auto& r : rows) {
        frame.light.push_back(r.p50_ms);
        frame.dark.push_back(r.p99_ms);
        load.dark.push_back(r.load_ms);
        mem.dark.push_back(r.peak_mb);
        fps.dark.push_back(r.fps);
    }
    panel(c, x0, y, w, h, "Headless frame cost, ms (light p50, dark p99)", rows, frame, t.frame_p99_ms, false);
    y += h + gap;
    panel(c, x0, y, w, h, "Scene load, ms", rows, load, t.load_ms, false);
    y += h + gap;
    panel(c, x0, y, w, h, "Peak resident memory, MB", rows, mem, t.peak_mb, false);
    y += h + gap;
    panel(c, x0, y, w, h, "Rendered frames per second, 1280x720 under Xvfb", rows, fps, t.fps, true);
    return c.write_png(file, error);
}

}  // namespace report_chart
