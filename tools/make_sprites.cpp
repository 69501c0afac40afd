// Draws the game's UI sprites into content/sprites/ as PNG files.
//
//   make_sprites [output_dir]      (default: content/sprites)
//
// Every shape is a signed distance function in pixel units, so edges get a
// one-pixel anti-aliased ramp for free and soft shadows are the same shape
// with a wider ramp. Sprites meant for tinting (buttons, panels, icons,
// rings) are drawn in white and light greys; the controls and the title card
// carry their own colours from the palette below.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

struct V2 {
    float x = 0, y = 0;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float len(V2 a) { return std::sqrt(dot(a, a)); }
float deg(float d) { return d * kPi / 180.0f; }
// A positive angle turns clockwise on screen, because y grows downward here: rotated({1, 0},
// deg(90)) gives (0, 1), which points down.
V2 rotated(V2 p, float a) { return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)}; }

// Paints return straight (not premultiplied) colours; only Image::px holds premultiplied ones. The
// default alpha is 1, so a plain Color{} is opaque black, not transparent.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};
Color hex(unsigned rgb, float a = 1) {
    return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, a};
}
// Does not clamp t, so callers must keep it within 0..1, as vgrad, radial and the sky paint do.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Palette: one family of blues, warm accents, neutral greys.
const Color kWhite = hex(0xFFFFFF);
const Color kGrey1 = hex(0xF5F7FA);
const Color kGrey2 = hex(0xD9DEE5);
const Color kGrey3 = hex(0x9AA5B1);
const Color kGrey4 = hex(0x5F6B7A);
const Color kGrey5 = hex(0x3A4350);
const Color kGrey6 = hex(0x232A33);
const Color kInk = hex(0x0F1419);
const Color kNavy = hex(0x1B2A41);
const Color kBlue = hex(0x2D9CDB);
const Color kBlueDark = hex(0x1F6FB2);
const Color kRed = hex(0xEB5757);
const Color kRedDark = hex(0xB83B3B);
const Color kGreen = hex(0x27AE60);
const Color kGold = hex(0xF5B700);
const Color kGoldLight = hex(0xFFE066);
const Color kOrange = hex(0xF2994A);
const Color kOrangeDark = hex(0xC8651B);
const Color kSkin = hex(0xFFD2A6);
const Color kSkinDark = hex(0xC68A5A);

using Sdf = std::function<float(V2)>;
using Paint = std::function<Color(V2)>;

// ---- shapes ---------------------------------------------------------------

Sdf circle(V2 c, float r) {
    // Sets the convention that the other shapes follow: negative inside, zero on the edge,
    // positive outside. fill and the min/max combinators depend on it. Parameters are captured by
    // value because the returned function outlives them.
    return [=](V2 p) { return len(p - c) - r; };
}
// `half` is the full half-extent with the rounding included, so r must not exceed the smaller
// half. When r equals it, the ends become semicircles.
Sdf rbox(V2 c, V2 half, float r) {
    return [=](V2 p) {
        V2 d = p - c;
        V2 q{std::fabs(d.x) - half.x + r, std::fabs(d.y) - half.y + r};
        V2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        // The first term measures points beyond the edge, the second gives interior depth. With
        // half {10, 5} and r 2, a point 13 right of the centre has q = (5, -3) and yields 5 + 0 -
        // 2 = 3; the centre has q = (-8, -3) and yields 0 - 3 - 2 = -5.
        return len(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
    };
}
Sdf capsule(V2 a, V2 b, float r) {
    return [=](V2 p) {
        V2 pa = p - a, ba = b - a;
        // h is how far along a-b the nearest point lies; clamping it to the ends is what makes the
        // round caps. The 1e-6 floor avoids dividing by zero when a equals b, in which case the
        // capsule becomes a circle.
        float h = std::clamp(dot(pa, ba) / std::max(dot(ba, ba), 1e-6f), 0.0f, 1.0f);
        return len(pa - ba * h) - r;
    };
}
// Joins consecutive points with capsules, so the corners come out round. The path is not closed,
// and fewer than two points leave the distance at 1e9, which draws nothing.
Sdf polyline(std::vector<V2> pts, float r) {
    return [=](V2 p) {
        float d = 1e9f;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, capsule(pts[i], pts[i + 1], r)(p));
        return d;
    };
}
// Exact distance to a simple polygon (winding-number sign).
Sdf polygon(std::vector<V2> v) {
    // Needs at least one vertex, and neighbouring vertices must differ because dot(e, e) is a
    // divisor. Either winding direction works, and so do concave outlines such as the star.
    return [=](V2 p) {
        // d stays a squared distance through the loop, so only one square root is taken at the
        // end.
        float d = dot(p - v[0], p - v[0]);
        float s = 1;
        // j trails i and starts at the last vertex, so the closing edge is covered without
        // repeating the first point in the list.
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            V2 e = v[j] - v[i], w = p - v[i];
            V2 b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0f, 1.0f);
            d = std::min(d, dot(b, b));
            // The sign flips for each edge crossed by a horizontal ray from p. Pairing >= with <
            // makes the test half-open, so a vertex shared by two edges is not counted twice when
            // p is level with it.
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
// An estimate, not an exact distance: the implicit ellipse value divided by the length of its
// gradient. It is zero exactly on the edge and accurate close to it, which is where the
// anti-aliasing ramp lies. With rx equal to ry it reduces to the circle distance.
Sdf ellipse(V2 c, float rx, float ry) {
    return [=](V2 p) {
        V2 d = p - c;
        V2 q{d.x / rx, d.y / ry};
        // At the centre q is zero; the two 1e-4 floors prevent a division by zero and give a large
        // negative value, which still counts as inside.
        float l = std::max(len(q), 1e-4f);
        V2 grad{q.x / (rx * l), q.y / (ry * l)};
        return (l - 1.0f) / std::max(len(grad), 1e-4f);
    };
}
// A stroke along a circle from angle a0 to a1 (radians, clockwise on screen), round caps.
Sdf arc(V2 c, float r, float a0, float a1, float thick) {
    return [=](V2 p) {
        V2 d = p - c;
        // Measures the angle from a0 and wraps it to 0..2pi, so a sweep may cross the point where
        // atan2 jumps. For an arc from 195 to 240 degrees, a point at -150 gives -345, wraps to 15
        // and falls within the 45-degree sweep.
        float a = std::atan2(d.y, d.x) - a0;
        while (a < 0) a += 2 * kPi;
        while (a >= 2 * kPi) a -= 2 * kPi;
        // a1 must be greater than a0, since their difference is the sweep. `thick` is the full
        // stroke width, whereas a capsule's r is half of its width.
        if (a <= a1 - a0) return std::fabs(len(d) - r) - thick / 2;
        // Outside the sweep the nearest part of the stroke is one of its two end points, and the
        // distance to them forms the round caps.
        V2 e0 = c + V2{std::cos(a0), std::sin(a0)} * r;
        V2 e1 = c + V2{std::cos(a1), std::sin(a1)} * r;
        return std::min(len(p - e0), len(p - e1)) - thick / 2;
    };
}
// The head of an arrow sitting on the end of arc(c, r, ., a1, .).
Sdf arc_head(V2 c, float r, float a1, float size) {
    V2 n{std::cos(a1), std::sin(a1)};
    // t is the tangent towards growing angles, so the head points clockwise. Its tip lies `size`
    // beyond the arc's end and its base is 1.8 * size wide, which has to exceed the arc's
    // thickness for the head to stand out.
    V2 t{-n.y, n.x};
    V2 p = c + n * r;
    return polygon({p + t * size, p + n * (size * 0.9f), p - n * (size * 0.9f)});
}

Sdf unite(Sdf a, Sdf b) {
    return [=](V2 p) { return std::min(a(p), b(p)); };
}
// An empty list yields 1e9 everywhere, a shape that draws nothing.
Sdf unite(std::vector<Sdf> all) {
    return [=](V2 p) {
        float d = 1e9f;
        for (auto& s : all) d = std::min(d, s(p));
        return d;
    };
}
// Works like unite, but fills the crease where the two distances differ by less than k. With da =
// db = 2 and k = 8, h is 0.5 and the result is 2 - 8 * 0.25 = 0, so a point 2 pixels from both
// shapes now lies on the edge. Further apart it is a plain minimum. k is a divisor and must not be
// zero.
Sdf smooth_unite(Sdf a, Sdf b, float k) {
    return [=](V2 p) {
        float da = a(p), db = b(p);
        float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
        return db + (da - db) * h - k * h * (1 - h);
    };
}
// Negating b turns it inside out, so the maximum keeps the part of a that lies outside b.
Sdf subtract(Sdf a, Sdf b) {
    return [=](V2 p) { return std::max(a(p), -b(p)); };
}
Sdf intersect(Sdf a, Sdf b) {
    return [=](V2 p) { return std::max(a(p), b(p)); };
}
// A negative r shrinks the shape. The frames use this for insets: grow(body, -4) leaves a rim 4
// pixels wide of whatever was drawn beneath.
Sdf grow(Sdf a, float r) {
    return [=](V2 p) { return a(p) - r; };
}
// The line is centred on the edge of a, so half of the width falls outside the original shape.
// Leave room for it on the canvas.
Sdf stroke(Sdf a, float width) {
    return [=](V2 p) { return std::fabs(a(p)) - width / 2; };
}
// Moves the sample point the opposite way, which shifts the shape by +off.
Sdf moved(Sdf a, V2 off) {
    return [=](V2 p) { return a(p - off); };
}
// Turns the sample point back by ang, so for positive angles the shape itself turns clockwise on
// screen around c.
Sdf turned(Sdf a, V2 c, float ang) {
    return [=](V2 p) { return a(rotated(p - c, -ang) + c); };
}

// ---- paints -----------------------------------------------------------------

Paint solid(Color c) {
    return [=](V2) { return c; };
}
// The colour stays flat above y0 and below y1. The two must differ, since their difference is the
// divisor. The coordinates belong to the canvas, so moving a shape does not move its gradient.
Paint vgrad(float y0, Color c0, float y1, Color c1) {
    return [=](V2 p) { return mix(c0, c1, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}
Paint radial(V2 c, float r, Color inner, Color outer) {
    return [=](V2 p) { return mix(inner, outer, std::clamp(len(p - c) / r, 0.0f, 1.0f)); };
}

// ---- canvas -------------------------------------------------------------------

struct Image {
    int w, h;
    std::vector<Color> px;  // premultiplied
    // The transparent start value is spelled out because a default Color has alpha 1 and would
    // give an opaque black canvas.
    Image(int w_, int h_) : w(w_), h(h_), px(std::size_t(w_) * std::size_t(h_), Color{0, 0, 0, 0}) {}

    // feather: width of the edge ramp in pixels (1 = crisp anti-aliased edge).
    void fill(const Sdf& sdf, const Paint& paint, float feather = 1.0f) {
        // Composites over what is already there, so the order of fill calls is the stacking order:
        // later shapes cover earlier ones.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Samples at pixel centres. A straight edge on a whole coordinate then has
                // distances of -0.5 and 0.5 on either side, giving coverage 1 and 0 with no
                // blurred column.
                V2 p{float(x) + 0.5f, float(y) + 0.5f};
                float d = sdf(p);
                // A cheap early exit. The ramp has already ended at feather / 2, so nothing
                // visible is dropped.
                if (d > feather) continue;
                // Coverage is 0.5 on the edge itself and runs from 1 at -feather / 2 to 0 at
                // +feather / 2. feather must be positive.
                float t = std::clamp(0.5f - d / feather, 0.0f, 1.0f);
                // Wide ramps are eased at both ends so that shadows fade without a visible band;
                // for instance 0.25 becomes about 0.16. One-pixel edges stay linear.
                if (feather > 1.5f) t = t * t * (3 - 2 * t);
                if (t <= 0) continue;
                Color c = paint(p);
                float a = c.a * t;
                Color& o = px[std::size_t(y) * std::size_t(w) + std::size_t(x)];
                // Source-over blending. The paint's straight colour is multiplied by its alpha
                // here, while the stored pixel is premultiplied already and is only scaled by what
                // still shows through.
                o.r = c.r * a + o.r * (1 - a);
                o.g = c.g * a + o.g * (1 - a);
                o.b = c.b * a + o.b * (1 - a);
                o.a = a + o.a * (1 - a);
            }
    }
    // Call this before filling the shape, or the shadow lands on top of it. It reaches 0.75 * blur
    // beyond the shape (a quarter from grow, half from the ramp) plus the offset: with blur 6 and
    // offset 4 that is 8.5 pixels below, and what passes the canvas edge is cut off.
    void shadow(const Sdf& sdf, V2 offset = {0, 3}, float alpha = 0.25f, float blur = 6) {
        fill(moved(grow(sdf, blur * 0.25f), offset), solid(Color{0, 0, 0, alpha}), blur);
    }
};

struct Entry {
    std::string name;
    int w, h;
    int border;  // nine-slice inset for stretchable sprites, 0 otherwise
};
// Filled by save in drawing order and read by write_index.
std::vector<Entry> g_written;
std::filesystem::path g_out;
// Cleared on a write error and never set again, so a single failure is enough to make main return
// 1.
bool g_ok = true;

// Encodes the canvas as 8-bit RGBA and records it for the index. A failed write is reported and
// left out of the index, and the run goes on with the next sprite.
void save(const std::string& name, const Image& img, int border = 0) {
    std::vector<unsigned char> bytes(img.px.size() * 4);
    for (std::size_t i = 0; i < img.px.size(); ++i) {
        const Color& c = img.px[i];
        float a = std::clamp(c.a, 0.0f, 1.0f);
        // PNG stores straight alpha, so the premultiplied colour is divided by alpha: 0.5 at alpha
        // 0.5 is written as 255. Nearly transparent pixels get 0 in place of a division by almost
        // zero.
        float inv = a > 1e-5f ? 1.0f / a : 0.0f;
        auto byte = [](float v) { return (unsigned char)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
        bytes[i * 4 + 0] = byte(c.r * inv);
        bytes[i * 4 + 1] = byte(c.g * inv);
        bytes[i * 4 + 2] = byte(c.b * inv);
        bytes[i * 4 + 3] = byte(a);
    }
    auto path = (g_out / (name + ".png")).string();
    // The last argument is the row stride in bytes, four per pixel with no padding. The function
    // returns 0 on failure.
    if (!stbi_write_png(path.c_str(), img.w, img.h, 4, bytes.data(), img.w * 4)) {
        std::fprintf(stderr, "make_sprites: cannot write %s\n", path.c_str());
        g_ok = false;
        return;
    }
    g_written.push_back({name, img.w, img.h, border});
}

// ---- icons (128 x 128, white glyph with a soft shadow, for tinting) ---------------

void icon(const std::string& name, const Sdf& glyph) {
    Image img(128, 128);
    // The shadow comes first so that the white glyph covers it.
    img.shadow(glyph, {0, 3}, 0.22f, 5);
    img.fill(glyph, solid(kWhite));
    save("icon_" + name, img);
}

// The box and the cone overlap between x 44 and 46, so no seam shows; growing the union by 2
// rounds the outer corners.
Sdf speaker() { return grow(unite(rbox({37, 64}, {9, 13}, 2), polygon({{44, 51}, {66, 33}, {66, 95}, {44, 77}})), 2); }
Sdf tri(V2 a, V2 b, V2 c, float round = 3) {
    // Pull the corners in by `round` so growing back gives round corners of the same size.
    V2 m = (a + b + c) * (1.0f / 3.0f);
    // Each corner moves 2 * round towards the centroid. In an equilateral triangle that moves each
    // side in by exactly `round`, which grow then gives back; for other triangles it is an
    // approximation. Keep `round` small against the triangle, or the corners overshoot the
    // centroid.
    auto in = [&](V2 p) { return p + (m - p) * (round * 2.0f / std::max(len(m - p), 1.0f)); };
    return grow(polygon({in(a), in(b), in(c)}), round);
}
// Ten points alternate between the outer and inner radius, 36 degrees apart, starting at -90,
// which is straight up. `round` is taken off the radii first, so after growing the tips end at
// `outer` again.
Sdf star_shape(V2 c, float outer, float inner, float round) {
    std::vector<V2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = deg(-90.0f + 36.0f * float(i));
        float r = (i % 2 == 0 ? outer : inner) - round;
        pts.push_back(c + V2{std::cos(a), std::sin(a)} * r);
    }
    return grow(polygon(pts), round);
}
Sdf phone(V2 c) { return unite(stroke(rbox(c, {18, 32}, 7), 7), capsule(c + V2{-5, 24}, c + V2{5, 24}, 2.5f)); }

// Coordinates are pixels on the 128 x 128 canvas with its centre at (64, 64). Details inside a
// glyph are cut out with subtract, since a second colour would not survive tinting.
void draw_icons() {
    icon("pause", unite(rbox({48, 64}, {11, 34}, 5), rbox({80, 64}, {11, 34}, 5)));
    icon("play", tri({42, 28}, {42, 100}, {102, 64}, 5));
    {
        V2 c{64, 66};
        // A sweep of 290 degrees that leaves a gap at the top right; the head sits on the
        // 250-degree end and points clockwise into that gap.
        float a0 = deg(-40), a1 = deg(250);
        icon("restart", unite(arc(c, 32, a0, a1, 12), arc_head(c, 32, a1, 16)));
    }
    icon("next", unite(tri({30, 32}, {30, 96}, {82, 64}, 4), rbox({92, 64}, {7, 32}, 3)));
    // The door reaches y 108 while the wall ends at 106, so the cut runs through the bottom edge
    // and leaves no thin sill.
    icon("home", subtract(unite({tri({64, 18}, {112, 62}, {16, 62}, 4), rbox({64, 80}, {31, 26}, 4),
                                 rbox({89, 36}, {6, 14}, 2)}),
                          rbox({64, 94}, {10, 14}, 3)));
    {
        V2 c{64, 64};
        std::vector<Sdf> parts{circle(c, 31)};
        // One tooth, turned in 45-degree steps. It spans y 17 to 39 and the body's top is at y 33,
        // so the teeth overlap the body and no gap opens.
        for (int i = 0; i < 8; ++i) parts.push_back(turned(rbox({64, 28}, {9, 11}, 3), c, deg(45.0f * float(i))));
        icon("settings", subtract(unite(parts), circle(c, 13)));
    }
    icon("share", unite({circle({90, 34}, 14), circle({38, 64}, 14), circle({90, 94}, 14),
                         capsule({38, 64}, {90, 34}, 5), capsule({38, 64}, {90, 94}, 5)}));
    icon("star", star_shape({64, 68}, 48, 21, 4));
    // The shackle is the upper half circle, 180 to 360 degrees. Its ends at x 43 and 85 continue
    // as capsules of radius 5, which matches the arc's thickness of 10.
    icon("lock", subtract(unite({arc({64, 52}, 21, kPi, 2 * kPi, 10), capsule({43, 52}, {43, 62}, 5),
                                 capsule({85, 52}, {85, 62}, 5), rbox({64, 80}, {32, 25}, 7)}),
                          unite(circle({64, 75}, 7), rbox({64, 86}, {3.5f, 10}, 2))));
    icon("sound_on",
         unite({speaker(), arc({64, 64}, 18, deg(-45), deg(45), 8), arc({64, 64}, 34, deg(-48), deg(48), 8)}));
    icon("sound_off", unite({speaker(), capsule({80, 50}, {104, 78}, 5), capsule({80, 78}, {104, 50}, 5)}));
    icon("vibration", unite({phone({64, 64}), polyline({{32, 38}, {22, 51}, {32, 64}, {22, 77}, {32, 90}}, 3.5f),
                             polyline({{96, 38}, {106, 51}, {96, 64}, {106, 77}, {96, 90}}, 3.5f)}));
    // The order matters: the lens hole is cut first and the inner disc added afterwards, otherwise
    // the cut would remove the disc as well.
    icon("camera", unite(subtract(unite(rbox({64, 72}, {44, 30}, 9), rbox({50, 40}, {15, 9}, 4)),
                                  unite(circle({64, 72}, 19), circle({94, 56}, 4.5f))),
                         circle({64, 72}, 12)));
    icon("rewind", unite(tri({64, 32}, {64, 96}, {20, 64}, 4), tri({108, 32}, {108, 96}, {64, 64}, 4)));
    icon("tick", polyline({{28, 66}, {52, 90}, {102, 38}}, 9));
    icon("close", unite(capsule({36, 36}, {92, 92}, 10), capsule({92, 36}, {36, 92}, 10)));
    // The smooth union rounds the creases between body and grips. The buttons are cut afterwards
    // so that blending cannot soften them.
    icon("gamepad",
         subtract(smooth_unite(rbox({64, 62}, {44, 22}, 20), unite(circle({34, 80}, 19), circle({94, 80}, 19)), 8),
                  unite({rbox({38, 64}, {11, 3.5f}, 1.5f), rbox({38, 64}, {3.5f, 11}, 1.5f), circle({86, 58}, 5.5f),
                         circle({98, 70}, 5.5f)})));
    {
        V2 c{64, 64};
        icon("steering", unite({stroke(circle(c, 40), 11), circle(c, 12), capsule(c, {26, 56}, 5.5f),
                                capsule(c, {102, 56}, 5.5f), capsule(c, {64, 102}, 5.5f)}));
    }
    {
        V2 c{64, 64};
        // The two arcs are the same sweep half a turn apart, so both arrows show the same
        // direction of rotation.
        icon("tilt",
             unite({turned(phone(c), c, deg(22)), arc(c, 50, deg(195), deg(240), 7), arc_head(c, 50, deg(240), 10),
                    arc(c, 50, deg(15), deg(60), 7), arc_head(c, 50, deg(60), 10)}));
    }
    icon("buttons", subtract(unite(rbox({38, 64}, {24, 24}, 9), rbox({90, 64}, {24, 24}, 9)),
                             unite(tri({46, 50}, {46, 78}, {28, 64}, 2), tri({82, 50}, {82, 78}, {100, 64}, 2))));
    icon("info", subtract(circle({64, 64}, 46), unite(circle({64, 40}, 8), rbox({64, 80}, {7, 21}, 3))));
    icon("mail", subtract(rbox({64, 66}, {46, 32}, 7), polyline({{22, 40}, {64, 72}, {106, 40}}, 4)));
    {
        V2 c{64, 64};
        Sdf inside = circle(c, 44);
        // The latitude lines run from x 10 to 118, past the globe's edge at 20 and 108, so each
        // one is clipped to the circle.
        icon("globe", unite({stroke(circle(c, 44), 7), stroke(ellipse(c, 19, 44), 6),
                             intersect(capsule({10, 64}, {118, 64}, 3), inside),
                             intersect(capsule({10, 42}, {118, 42}, 3), inside),
                             intersect(capsule({10, 86}, {118, 86}, 3), inside)}));
    }
    // The helicopter's pads: yaw as turning arrows, speed up and down as chevrons.
    auto mirrored_x = [](Sdf a) { return Sdf([=](V2 p) { return a({128 - p.x, p.y}); }); };
    // Reflects around 64, the middle of the icon canvas, so it only suits glyphs drawn for that
    // size. The shape is mirrored before icon draws it, so the shadow still falls downward.
    auto mirrored_y = [](Sdf a) { return Sdf([=](V2 p) { return a({p.x, 128 - p.y}); }); };
    {
        V2 c{64, 74};
        Sdf turn = unite(arc(c, 38, deg(190), deg(325), 12), arc_head(c, 38, deg(325), 19));
        icon("turn_right", turn);
        icon("turn_left", mirrored_x(turn));
    }
    {
        Sdf faster = unite(polyline({{32, 62}, {64, 32}, {96, 62}}, 8), polyline({{32, 96}, {64, 66}, {96, 96}}, 8));
        icon("faster", faster);
        icon("slower", mirrored_y(faster));
    }
    // One glyph per link, so the row of buttons reads without its captions.
    icon("facebook", subtract(rbox({64, 64}, {44, 44}, 12),
                              unite({rbox({74, 84}, {7, 30}, 2), arc({90, 54}, 16, deg(180), deg(280), 14),
                                     rbox({72, 68}, {19, 6}, 2)})));
    icon("instagram",
         unite({stroke(rbox({64, 64}, {40, 40}, 14), 9), stroke(circle({64, 64}, 17), 9), circle({90, 38}, 6)}));
    icon("chat", unite(ellipse({64, 58}, 46, 33), tri({34, 78}, {28, 110}, {66, 86}, 3)));
    {
        V2 c{64, 64};
        icon("clock", unite({stroke(circle(c, 42), 9), capsule(c, {64, 34}, 5), capsule(c, {86, 74}, 5)}));
    }
}

// ---- arrows and pointers ------------------------------------------------------------

Sdf arrow_up(V2 c, float s) {
    // s scales both the offsets from c and the corner radii. The shaft starts 8 * s above the base
    // of the head so that the two parts merge.
    return unite(tri(c + V2{0, -46} * s, c + V2{44, 2} * s, c + V2{-44, 2} * s, 5 * s),
                 rbox(c + V2{0, 22} * s, V2{15, 28} * s, 5 * s));
}

void draw_arrows() {
    const char* names[] = {"arrow_up", "arrow_right", "arrow_down", "arrow_left"};
    for (int i = 0; i < 4; ++i) {
        Image img(128, 128);
        V2 c{64, 64};
        // The names run clockwise to match the quarter turns: i = 1 turns the arrow by 90 degrees,
        // which points right. Shadows are added after turning, so in all four sprites they fall
        // downward.
        Sdf a = turned(arrow_up(c, 1), c, deg(90.0f * float(i)));
        img.shadow(a, {0, 3}, 0.22f, 5);
        img.fill(a, solid(kWhite));
        save(names[i], img);
    }
    // The big route arrow: a chevron with an extruded darker side, as if lying in 3D.
    {
        Image img(256, 256);
        Sdf top = grow(polygon({{128, 22}, {230, 124}, {176, 124}, {176, 214}, {80, 214}, {80, 124}, {26, 124}}), 6);
        // The side is the top face moved 16 pixels down. It is painted first, and the top then
        // covers all but its lower edge.
        Sdf side = moved(top, {0, 16});
        img.shadow(side, {0, 6}, 0.3f, 12);
        img.fill(side, solid(kOrangeDark));
        img.fill(top, vgrad(20, kGoldLight, 220, kOrange));
        img.fill(stroke(grow(top, -8), 3), solid(Color{1, 1, 1, 0.45f}));
        save("route_arrow", img);
    }
    // A cartoon hand pointing up, for tutorial hints.
    {
        Image img(256, 256);
        Sdf finger = capsule({118, 44}, {118, 140}, 21);
        Sdf palm = rbox({140, 168}, {50, 48}, 28);
        Sdf knuckles = unite({capsule({140, 128}, {172, 128}, 17), capsule({140, 158}, {182, 158}, 17),
                              capsule({140, 188}, {176, 188}, 16)});
        Sdf thumb = capsule({100, 178}, {72, 146}, 18);
        // Finger and palm join sharply, then knuckles and thumb are blended in with small radii.
        // Everything becomes one shape, so the outline below runs around the whole hand and not
        // around each part.
        Sdf hand = smooth_unite(smooth_unite(unite(finger, palm), knuckles, 6), thumb, 8);
        Sdf cuff = rbox({146, 228}, {52, 20}, 8);
        img.shadow(unite(hand, cuff), {4, 6}, 0.25f, 10);
        // The dark copy is 5 pixels larger and lies underneath, which leaves an outline of that
        // width.
        img.fill(grow(hand, 5), solid(kSkinDark));
        img.fill(hand, vgrad(30, hex(0xFFE3C7), 220, kSkin));
        Color crease{kSkinDark.r, kSkinDark.g, kSkinDark.b, 0.75f};
        img.fill(capsule({152, 143}, {186, 143}, 2.5f), solid(crease));
        img.fill(capsule({152, 173}, {192, 173}, 2.5f), solid(crease));
        img.fill(capsule({140, 118}, {140, 150}, 2.0f), solid(crease));
        img.fill(capsule({108, 60}, {108, 66}, 2.0f), solid(Color{1, 1, 1, 0.6f}));
        // Painted after the hand so that the cuff, whose top is at y 208, hides the lower end of
        // the palm at y 216.
        img.fill(grow(cuff, 4), solid(kBlueDark));
        img.fill(cuff, vgrad(208, kBlue, 248, kBlueDark));
        save("hand_pointer", img);
    }
}

// ---- buttons, panels, bars ----------------------------------------------------------

void draw_frames() {
    {
        // White with a lighter top and a grey lip at the bottom; tinted by the UI.
        Image img(256, 96);
        // The rounded corners start at x 6 and end at x 36, inside the nine-slice border of 40, so
        // stretching the middle leaves them undistorted. Keep this in mind when changing the
        // radius, the margin or the border.
        Sdf body = rbox({128, 46}, {122, 40}, 30);
        img.shadow(body, {0, 4}, 0.25f, 6);
        // The same shape 4 pixels lower, drawn first, so only a thin lip shows beneath the button.
        img.fill(moved(body, {0, 4}), solid(kGrey2));
        img.fill(body, vgrad(6, kWhite, 86, kGrey1));
        img.fill(intersect(grow(body, -6), rbox({128, 24}, {122, 16}, 14)), solid(Color{1, 1, 1, 0.5f}));
        save("button_rounded", img, 40);
    }
    {
        // The keyboard and gamepad focus: an outline that stretches round any button.
        Image img(128, 128);
        // The stroke adds 2.5 pixels outside the box, and the corner curve ends at x 36, within
        // the border of 40.
        Sdf ring = stroke(rbox({64, 64}, {54, 54}, 26), 5);
        img.shadow(ring, {0, 2}, 0.35f, 4);
        img.fill(ring, solid(kWhite));
        save("focus_ring", img, 40);
    }
    {
        Image img(128, 128);
        Sdf body = circle({64, 61}, 56);
        img.shadow(body, {0, 4}, 0.25f, 6);
        img.fill(moved(body, {0, 4}), solid(kGrey2));
        img.fill(body, vgrad(6, kWhite, 118, kGrey1));
        img.fill(intersect(grow(body, -7), circle({64, 34}, 40)), solid(Color{1, 1, 1, 0.45f}));
        save("button_round", img);
    }
    {
        Image img(256, 256);
        // The corner curve ends at x 44, within the border of 48. panel_dark uses the same body
        // and border, so the two can replace each other.
        Sdf body = rbox({128, 126}, {118, 118}, 34);
        img.shadow(body, {0, 5}, 0.3f, 12);
        img.fill(body, solid(kGrey2));
        img.fill(grow(body, -5), vgrad(10, kWhite, 246, kGrey1));
        save("panel", img, 48);
    }
    {
        Image img(256, 256);
        Sdf body = rbox({128, 126}, {118, 118}, 34);
        img.shadow(body, {0, 5}, 0.35f, 12);
        // This faint white layer lies under the whole panel and shows on its own only in the
        // 4-pixel rim. Inside, the alpha adds up to 0.92 + 0.18 * 0.08, about 0.934.
        img.fill(body, solid(Color{1, 1, 1, 0.18f}));
        img.fill(grow(body, -4),
                 vgrad(10, Color{kNavy.r, kNavy.g, kNavy.b, 0.92f}, 246, Color{kInk.r, kInk.g, kInk.b, 0.92f}));
        save("panel_dark", img, 48);
    }
    {
        Image img(512, 64);
        Sdf body = rbox({256, 32}, {248, 24}, 24);
        img.fill(body, solid(Color{kNavy.r, kNavy.g, kNavy.b, 0.85f}));
        img.fill(stroke(grow(body, -2), 2.5f), solid(Color{1, 1, 1, 0.25f}));
        save("progress_back", img, 28);
    }
    {
        Image img(512, 64);
        // Four pixels smaller on each side than the body of progress_back, so a margin of the back
        // shows around it when both are drawn at the same size.
        Sdf body = rbox({256, 32}, {244, 20}, 20);
        img.fill(body, vgrad(12, kWhite, 52, kGrey2));
        img.fill(rbox({256, 22}, {232, 6}, 6), solid(Color{1, 1, 1, 0.6f}));
        save("progress_fill", img, 24);
    }
    {
        Image img(64, 64);
        // The box is larger than the canvas, with edges at -8 and 72, so the soft edge stays
        // outside and every pixel is fully opaque.
        img.fill(rbox({32, 32}, {40, 40}, 0), solid(kWhite));
        save("white", img);
    }
    {
        Image img(128, 128);
        img.fill(circle({64, 64}, 62), solid(kWhite));
        save("circle", img);
    }
    {
        Image img(128, 128);
        // star_empty uses the same outline, so a filled star can take its place without shifting.
        // Change both together.
        Sdf s = star_shape({64, 68}, 56, 25, 5);
        img.shadow(s, {0, 4}, 0.3f, 6);
        img.fill(s, solid(kOrangeDark));
        img.fill(grow(s, -4), vgrad(14, kGoldLight, 116, kGold));
        img.fill(intersect(grow(s, -10), rbox({64, 40}, {60, 22}, 0)), solid(Color{1, 1, 1, 0.35f}));
        save("star_gold", img);
    }
    {
        Image img(128, 128);
        Sdf s = star_shape({64, 68}, 56, 25, 5);
        img.fill(s, solid(Color{kNavy.r, kNavy.g, kNavy.b, 0.5f}));
        img.fill(stroke(grow(s, -2), 3), solid(Color{1, 1, 1, 0.35f}));
        save("star_empty", img);
    }
}

// ---- on-screen driving and flying controls ----------------------------------------------

void draw_controls() {
    {
        Image img(64, 512);
        Sdf body = rbox({32, 256}, {15, 240}, 15);
        img.fill(body, solid(Color{kGrey6.r, kGrey6.g, kGrey6.b, 0.85f}));
        img.fill(rbox({32, 256}, {5, 222}, 5), solid(kInk));
        for (int i = 0; i <= 10; ++i) {
            // The ticks run from y 34 to 478, exactly the length of the dark groove (256 plus or
            // minus 222).
            float y = 34.0f + 44.4f * float(i);
            // The ticks at both ends and in the middle (i = 0, 5, 10) are longer.
            float l = i % 5 == 0 ? 12.0f : 7.0f;
            img.fill(capsule({2, y}, {2 + l, y}, 1.6f), solid(Color{1, 1, 1, 0.7f}));
            img.fill(capsule({62 - l, y}, {62, y}, 1.6f), solid(Color{1, 1, 1, 0.7f}));
        }
        save("throttle_track", img);
    }
    {
        Image img(128, 96);
        Sdf body = rbox({64, 46}, {56, 30}, 14);
        img.shadow(body, {0, 4}, 0.3f, 6);
        img.fill(body, solid(kRedDark));
        img.fill(grow(body, -3), vgrad(18, hex(0xFF8A6B), 76, kRed));
        for (float y : {36.0f, 46.0f, 56.0f})
            img.fill(capsule({32, y}, {96, y}, 2.2f), solid(Color{0.45f, 0.1f, 0.1f, 0.55f}));
        save("throttle_handle", img);
    }
    // Draws into the caller's image, which the caller then saves. Everything is placed relative to
    // c and half, so pedals of different sizes share one look.
    auto pedal = [](Image& img, V2 c, V2 half, Color accent) {
        Sdf body = rbox(c, half, 18);
        img.shadow(body, {0, 6}, 0.35f, 10);
        img.fill(body, solid(kGrey5));
        img.fill(grow(body, -4), vgrad(c.y - half.y, hex(0xC3CBD4), c.y + half.y, kGrey4));
        img.fill(stroke(grow(body, -9), 3), solid(accent));
        // The grip bars start 30 pixels below the top and stop at least 26 above the bottom, so
        // their number follows the height: nine for the accelerator (y 38 to 198) and four for the
        // brake (y 40 to 100).
        for (float y = c.y - half.y + 30; y <= c.y + half.y - 26; y += 20)
            img.fill(capsule({c.x - half.x + 24, y}, {c.x + half.x - 24, y}, 5),
                     solid(Color{kGrey6.r, kGrey6.g, kGrey6.b, 0.8f}));
    };
    {
        Image img(128, 256);
        pedal(img, {64, 124}, {52, 116}, kGreen);
        save("pedal_accelerator", img);
    }
    {
        Image img(192, 160);
        pedal(img, {96, 76}, {84, 66}, kRed);
        save("pedal_brake", img);
    }
    {
        Image img(128, 256);
        Sdf base = rbox({64, 222}, {42, 26}, 10);
        Sdf lever = capsule({64, 206}, {64, 60}, 17);
        Sdf grip = capsule({64, 40}, {64, 112}, 22);
        // One shadow for the united parts. Separate shadows would add up and turn darker where the
        // parts overlap.
        img.shadow(unite({base, lever, grip}), {0, 5}, 0.3f, 8);
        img.fill(base, vgrad(196, kGrey5, 248, kGrey6));
        img.fill(lever, vgrad(40, kGrey3, 210, kGrey5));
        img.fill(grip, solid(kGrey6));
        for (float y = 60; y <= 104; y += 11) img.fill(capsule({46, y}, {82, y}, 2), solid(Color{1, 1, 1, 0.12f}));
        img.fill(circle({64, 32}, 14), vgrad(18, hex(0xFF8A6B), 46, kRedDark));
        save("handbrake", img);
    }
    {
        Image img(512, 512);
        V2 c{256, 256};
        // The rim covers radii 184 to 240 around the centre, within the canvas half-size of 256.
        Sdf rim = stroke(circle(c, 212), 56);
        Sdf spokes = unite({capsule(c, {60, 284}, 24), capsule(c, {452, 284}, 24), capsule(c, {256, 462}, 26)});
        Sdf hub = circle(c, 74);
        Sdf all = unite({rim, spokes, hub});
        img.shadow(all, {0, 8}, 0.35f, 14);
        // The spokes go first: their outer ends lie about 198 pixels from the centre, under the
        // rim, and the hub hides where they meet.
        img.fill(spokes, vgrad(220, kGrey4, 470, kGrey5));
        img.fill(rim, vgrad(20, hex(0x4A5361), 492, kGrey6));
        // The box covers only y 0 to 240, which limits the highlight to the upper part of the rim.
        img.fill(intersect(stroke(circle(c, 228), 8), rbox({256, 120}, {256, 120}, 0)), solid(Color{1, 1, 1, 0.18f}));
        img.fill(rbox({256, 44}, {14, 26}, 5), solid(kOrange));
        img.fill(hub, radial({240, 236}, 90, hex(0x7B8796), kGrey5));
        img.fill(circle(c, 54), solid(kGrey6));
        img.fill(circle(c, 30), solid(kRed));
        img.fill(unite(rbox(c, {20, 6}, 2), rbox(c, {6, 20}, 2)), solid(kWhite));
        save("steering_wheel", img);
    }
    {
        Image img(256, 256);
        V2 c{128, 128};
        img.fill(circle(c, 122), solid(Color{kNavy.r, kNavy.g, kNavy.b, 0.45f}));
        img.fill(stroke(circle(c, 118), 6), solid(Color{1, 1, 1, 0.6f}));
        img.fill(stroke(circle(c, 62), 3), solid(Color{1, 1, 1, 0.25f}));
        for (int i = 0; i < 4; ++i)
            img.fill(turned(tri({128, 20}, {144, 38}, {112, 38}, 2), c, deg(90.0f * float(i))),
                     solid(Color{1, 1, 1, 0.65f}));
        save("joystick_base", img);
    }
    {
        Image img(128, 128);
        // The centre is 2 pixels above the middle of the canvas to make room for the shadow, which
        // reaches 62 + 52 + 6 + 5 = 125 of 128.
        V2 c{64, 62};
        img.shadow(circle(c, 52), {0, 5}, 0.35f, 8);
        img.fill(circle(c, 52), radial({56, 46}, 70, kGrey1, kGrey3));
        img.fill(stroke(circle(c, 50), 4), solid(kGrey4));
        img.fill(stroke(circle(c, 30), 2), solid(Color{0, 0, 0, 0.12f}));
        save("joystick_knob", img);
    }
    {
        // The gate of the drive/reverse lever; the UI writes "D" and "R" beside its ends.
        Image img(128, 256);
        Sdf plate = rbox({64, 128}, {54, 118}, 22);
        img.shadow(plate, {0, 5}, 0.3f, 8);
        img.fill(plate, vgrad(10, kGrey4, 246, kGrey6));
        img.fill(stroke(grow(plate, -5), 2), solid(Color{1, 1, 1, 0.15f}));
        img.fill(capsule({64, 48}, {64, 208}, 11), solid(kInk));
        // The dots sit at the same heights as the two ends of the slot; move them together.
        for (float y : {48.0f, 208.0f}) img.fill(circle({104, y}, 5), solid(Color{1, 1, 1, 0.6f}));
        save("gear_lever_base", img);
    }
    {
        Image img(128, 128);
        V2 c{64, 62};
        img.shadow(circle(c, 44), {0, 5}, 0.35f, 8);
        img.fill(circle(c, 44), radial({52, 46}, 64, hex(0x7B8796), kGrey6));
        // The feather of 10 turns this small disc into a soft highlight instead of a hard-edged
        // spot.
        img.fill(circle({50, 44}, 12), solid(Color{1, 1, 1, 0.25f}), 10);
        save("gear_lever_knob", img);
    }
    {
        // Landing-zone marker: a bright ring with a glow, white so the game can tint it.
        Image img(256, 256);
        V2 c{128, 128};
        // The wide feather makes the glow: the stroke ends at radius 111 and its ramp adds 13, so
        // it fades out at 124, just inside the canvas edge at 128.
        img.fill(stroke(circle(c, 100), 22), solid(Color{1, 1, 1, 0.45f}), 26);
        img.fill(stroke(circle(c, 100), 18), solid(kWhite));
        img.fill(stroke(circle(c, 70), 5), solid(Color{1, 1, 1, 0.7f}));
        img.fill(circle(c, 70), solid(Color{1, 1, 1, 0.12f}));
        save("landing_ring", img);
    }
}

// ---- title card and sky ----------------------------------------------------------------

void draw_title() {
    Image img(512, 256);
    Sdf card = rbox({256, 126}, {246, 118}, 36);
    img.shadow(card, {0, 6}, 0.35f, 12);
    img.fill(card, vgrad(8, kBlue, 244, kBlueDark));
    img.fill(stroke(grow(card, -7), 5), solid(Color{1, 1, 1, 0.8f}));
    // The title is written above the card, so the art takes the card's middle:
    // drawn as designed, 30 pixels lower.
    auto down = [](Sdf f) -> Sdf { return [f](V2 p) { return f(V2{p.x, p.y - 30}); }; };

    // Emblem: a red cross on a white disc.
    Sdf disc = circle({256, 88}, 58);
    // The shadow's own offset is added to the 30 pixels of `down`. Only shapes are moved, not
    // paints, so a gradient used here would need canvas coordinates.
    img.shadow(down(disc), {0, 4}, 0.3f, 8);
    img.fill(down(disc), solid(kWhite));
    img.fill(down(stroke(circle({256, 88}, 50), 3)), solid(Color{kRed.r, kRed.g, kRed.b, 0.5f}));
    img.fill(down(unite(rbox({256, 88}, {32, 11}, 3), rbox({256, 88}, {11, 32}, 3))), solid(kRed));

    // Helicopter facing the emblem.
    Sdf heli_body = subtract(ellipse({150, 100}, 40, 23), ellipse({172, 94}, 14, 10));
    // The window was cut from the body alone before this union, so it cannot bite into the other
    // parts, and the blue card shows through it.
    Sdf heli =
        unite({heli_body, capsule({140, 96}, {62, 84}, 6), rbox({62, 76}, {6, 14}, 3),
               capsule({95, 62}, {205, 62}, 3.5f), capsule({150, 62}, {150, 80}, 4), capsule({118, 138}, {182, 138}, 4),
               capsule({134, 122}, {130, 138}, 3), capsule({166, 122}, {170, 138}, 3)});
    img.fill(down(heli), solid(kWhite));

    // Ambulance facing the emblem.
    Sdf van = unite(rbox({396, 104}, {50, 30}, 8), polygon({{346, 80}, {346, 134}, {320, 134}, {320, 100}}));
    Sdf wheels = unite(circle({356, 136}, 13), circle({426, 136}, 13));
    // Cutting the wheels grown by 4 out of the van leaves a gap of that width around each wheel.
    // The wheels themselves are added after the cut, or they would vanish with it.
    Sdf amb = unite(subtract(van, unite({grow(wheels, 4), rbox({332, 102}, {8, 10}, 2), rbox({404, 104}, {12, 4}, 1),
                                         rbox({404, 104}, {4, 12}, 1)})),
                    unite(wheels, rbox({424, 70}, {12, 5}, 2)));
    img.fill(down(amb), solid(kWhite));
    // Slightly smaller than the white lamp beneath it, so a thin white rim remains.
    img.fill(down(rbox({424, 70}, {10, 3.5f}, 2)), solid(kRed));
    save("title_card", img);
}

void draw_sky() {
    Image img(64, 512);
    Paint sky = [](V2 p) {
        // 512 is the image height and has to change with it.
        float t = p.y / 512.0f;
        Color top = hex(0x2F6FD6), mid = hex(0x7FB8F0), low = hex(0xD8ECFF);
        // Two gradients that meet at 70 percent of the height, about y 358. Both give `mid` there,
        // so no step is visible.
        return t < 0.7f ? mix(top, mid, t / 0.7f) : mix(mid, low, (t - 0.7f) / 0.3f);
    };
    // Larger than the canvas on all sides, so the anti-aliased edge never shows and the sky is
    // opaque throughout.
    img.fill(rbox({32, 256}, {40, 300}, 0), sky);
    save("sky_gradient", img);
}

// Has to run after the drawing functions, because it lists only what save has recorded by then.
void write_index() {
    auto path = (g_out / "index.json").string();
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "make_sprites: cannot write %s\n", path.c_str());
        g_ok = false;
        return;
    }
    std::fprintf(f, "{\n  \"generator\": \"tools/make_sprites.cpp\",\n  \"sprites\": [\n");
    for (std::size_t i = 0; i < g_written.size(); ++i) {
        auto& e = g_written[i];
        // Names are written without JSON escaping, so sprite names must not contain quotes or
        // backslashes. The last entry gets no comma, which JSON would reject.
        std::fprintf(f, "    {\"name\": \"%s\", \"width\": %d, \"height\": %d, \"border\": %d}%s\n", e.name.c_str(),
                     e.w, e.h, e.border, i + 1 < g_written.size() ? "," : "");
    }
    std::fprintf(f, "  ]\n}\n");
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before anything is drawn, since save builds its paths from it.
    g_out = argc > 1 ? argv[1] : "content/sprites";
    std::error_code ec;
    // Creates missing parent folders too. A directory that already exists is not an error, so the
    // tool can be run repeatedly.
    std::filesystem::create_directories(g_out, ec);
    if (ec) {
        std::fprintf(stderr, "make_sprites: cannot create %s: %s\n", g_out.string().c_str(), ec.message().c_str());
        return 1;
    }
    // The drawing functions do not depend on each other; their order only decides the order of
    // entries in the index.
    draw_icons();
    draw_arrows();
    draw_frames();
    draw_controls();
    draw_title();
    draw_sky();
    write_index();
    std::printf("make_sprites: %zu sprites in %s\n", g_written.size(), g_out.string().c_str());
    // Write errors do not stop the run; they show up here as a non-zero exit code, which lets a
    // build script notice them.
    return g_ok ? 0 : 1;
}
