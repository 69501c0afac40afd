// Parts of the renderer that need no GL: primitive meshes, OBJ files, text
// layout, UTF-8 decoding and camera projections.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/render/components.h"
#include "engine/render/font.h"
#include "engine/render/immediate_gui.h"
#include "engine/render/mesh_data.h"

namespace {

namespace fs = std::filesystem;
using namespace engine::render;

// The field of view spans the screen's height on a wide screen and its
// width on a tall one, so an upright phone is not left with a slit.
TEST(CameraProjection, FieldOfViewHoldsAcrossTheShorterSide) {
    struct Case {
        float aspect, fov, half_up, half_across;  // tangents of the half angles
    };
    const float t30 = std::tan(glm::radians(30.0f));
    const Case cases[] = {
        {16.0f / 9, 60, t30, t30 * 16 / 9},
        {1, 60, t30, t30},
        {9.0f / 16, 60, t30 * 16 / 9, t30},
        // Far too tall for the width to hold: the height is capped at 150 degrees.
        {0.05f, 60, std::tan(glm::radians(75.0f)), std::tan(glm::radians(75.0f)) * 0.05f},
    };
    for (const auto& c : cases) {
        Camera cam;
        cam.field_of_view = c.fov;
        const glm::mat4 p = cam.projection(c.aspect);
        EXPECT_NEAR(std::abs(1 / p[1][1]), c.half_up, 1e-4f) << c.aspect;
        EXPECT_NEAR(std::abs(1 / p[0][0]), c.half_across, 1e-4f) << c.aspect;
    }
}

// An inset view may name another place for upright screens; without one, or
// on a wide or square screen, the usual viewport holds, and the aspect the
// projection gets is the one of the viewport in use.
TEST(CameraProjection, PortraitViewportOnlyOnATallScreenThatNamesOne) {
    Camera cam;
    cam.viewport = {0.75f, 0.5f, 0.2f, 0.3f};
    EXPECT_EQ(cam.viewport_for(720, 1280), cam.viewport) << "none named";
    cam.portrait_viewport = {0.6f, 0.7f, 0.35f, 0.1f};
    EXPECT_EQ(cam.viewport_for(1280, 720), cam.viewport);
    EXPECT_EQ(cam.viewport_for(800, 800), cam.viewport);
    EXPECT_EQ(cam.viewport_for(720, 1280), cam.portrait_viewport);
    EXPECT_NEAR(cam.aspect_for(720, 1280), (0.35f * 720) / (0.1f * 1280), 1e-4f);
    cam.portrait_viewport.w = 0;
    EXPECT_EQ(cam.viewport_for(720, 1280), cam.viewport) << "a zero size names nothing";
}

TEST(PrimitiveMeshes, EveryFaceFacesOutwardAndSizesMatchAUnitObject) {
    struct Case {
        const char* name;
        glm::vec3 min, max;
    };
    const Case cases[] = {{"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                          {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                          {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                          {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                          {"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = make_primitive(c.name);
        ASSERT_TRUE(m);
        ASSERT_EQ(m->indices.size() % 3, 0u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m->min[k], c.min[k], 0.02f);
            EXPECT_NEAR(m->max[k], c.max[k], 0.02f);
        }
        // Closed convex solids around the origin: the winding normal points away from it.
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            const auto& a = m->vertices[m->indices[i]];
            const auto& b = m->vertices[m->indices[i + 1]];
            const auto& d = m->vertices[m->indices[i + 2]];
            glm::vec3 centroid = (a.position + b.position + d.position) / 3.0f;
            glm::vec3 wound = glm::cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(glm::dot(wound, centroid), 0.0f) << "triangle " << i / 3;
            ASSERT_GT(glm::dot(a.normal, wound), 0.0f);
        }
    }
    // Flat ones face the way a designer expects: the plane up, the quad towards -z.
    EXPECT_GT(make_primitive("plane")->vertices[0].normal.y, 0.99f);
    EXPECT_LT(make_primitive("quad")->vertices[0].normal.z, -0.99f);
    EXPECT_FALSE(make_primitive("teapot"));
}

TEST(ObjFiles, LoadsPolygonsAndReportsBrokenLines) {
    const fs::path dir = fs::temp_directory_path() / ("velmora_obj_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        std::ofstream(dir / "ok.obj") << "# a square as one polygon\nv 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\nf 1 4 3 2\n";
        std::ofstream(dir / "bad.obj") << "v 0 0 0\nv 1 0 0\nf 1 2 7\n";
    }
    std::string err;
    auto ok = load_obj(dir / "ok.obj", &err);
    ASSERT_TRUE(ok) << err;
    EXPECT_EQ(ok->indices.size(), 6u);  // fanned into two triangles
    EXPECT_GT(ok->vertices[0].normal.y, 0.99f);
    EXPECT_FALSE(load_obj(dir / "bad.obj", &err));
    EXPECT_NE(err.find("bad.obj:3"), std::string::npos) << err;
    EXPECT_FALSE(load_obj(dir / "missing.obj", &err));
    EXPECT_NE(err.find("cannot be opened"), std::string::npos);
    fs::remove_all(dir);
}

class TextLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        font_ = FontFile::load(fs::path(VELMORA_SOURCE_DIR) / "content/fonts/DejaVuSans.ttf", nullptr);
        if (font_) atlas_ = font_->bake(32);
    }
    void SetUp() override {
        if (!atlas_) GTEST_SKIP() << "content font missing";
    }
    static float right_edge(const std::vector<PlacedGlyph>& g) {
        float r = -1e9f;
        for (auto& p : g) r = std::max(r, p.p1.x);
        return r;
    }
    static float left_edge(const std::vector<PlacedGlyph>& g) {
        float l = 1e9f;
        for (auto& p : g) l = std::min(l, p.p0.x);
        return l;
    }
    static inline std::unique_ptr<FontFile> font_;
    static inline std::optional<GlyphAtlas> atlas_;
};

TEST_F(TextLayout, AlignmentPlacesTheLineInsideItsRectangle) {
    const glm::vec4 rect{100, 50, 400, 100};
    TextStyle s;
    s.size = 32;
    s.wrap = false;
    struct Case {
        HAlign h;
        VAlign v;
    };
    for (auto c :
         {Case{HAlign::Left, VAlign::Top}, Case{HAlign::Center, VAlign::Middle}, Case{HAlign::Right, VAlign::Bottom}}) {
        s.h = c.h;
        s.v = c.v;
        auto g = layout_text(*atlas_, "Level 12", s, rect);
        ASSERT_EQ(g.size(), 7u);  // the space has no quad
        const float l = left_edge(g), r = right_edge(g);
        EXPECT_GE(l, rect.x - 1);
        EXPECT_LE(r, rect.x + rect.z + 2);
        if (c.h == HAlign::Left) {
            EXPECT_LT(l - rect.x, 6);
        }
        if (c.h == HAlign::Right) {
            EXPECT_LT(rect.x + rect.z - r, 6);
        }
        if (c.h == HAlign::Center) {
            EXPECT_NEAR((l + r) / 2, rect.x + rect.z / 2, 4);
        }
        float top = 1e9f, bottom = -1e9f;
        for (auto& p : g) top = std::min(top, p.p0.y), bottom = std::max(bottom, p.p1.y);
        if (c.v == VAlign::Top) {
            EXPECT_LT(top - rect.y, 12);
        }
        if (c.v == VAlign::Bottom) {
            EXPECT_LT(rect.y + rect.w - bottom, 12);
        }
        if (c.v == VAlign::Middle) {
            EXPECT_NEAR((top + bottom) / 2, rect.y + rect.w / 2, 8);
        }
    }
}

TEST_F(TextLayout, LongTextWrapsBetweenWordsAndNewlinesBreak) {
    TextStyle s;
    s.size = 20;
    const glm::vec4 narrow{0, 0, 120, 400};
    auto g = layout_text(*atlas_, "rescue the patient before the timer ends", s, narrow);
    float bottom = 0;
    for (auto& p : g) {
        EXPECT_LE(p.p1.x, narrow.z + 1) << "a glyph passes the right edge";
        bottom = std::max(bottom, p.p1.y);
    }
    EXPECT_GT(bottom, 3 * s.size);  // several lines
    // Without wrapping, one line runs past the edge; an explicit newline still breaks.
    s.wrap = false;
    EXPECT_GT(right_edge(layout_text(*atlas_, "rescue the patient before the timer ends", s, narrow)), narrow.z);
    auto two = layout_text(*atlas_, "A\nB", s, narrow);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR(two[1].p0.y - two[0].p0.y, s.size, 1.5f);
    // A word longer than the line stays whole on its own line instead of vanishing.
    s.wrap = true;
    EXPECT_EQ(layout_text(*atlas_, "Helicopterambulance", s, {0, 0, 30, 100}).size(), 19u);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(decode_utf8("A\xC3\xA9"), (std::vector<std::uint32_t>{'A', 0xE9}));
    EXPECT_EQ(decode_utf8("\xC3"), (std::vector<std::uint32_t>{0xFFFD}));              // cut short
    EXPECT_EQ(decode_utf8("\xC3(x"), (std::vector<std::uint32_t>{0xFFFD, '(', 'x'}));  // bad continuation
    EXPECT_EQ(decode_utf8("\xFF"), (std::vector<std::uint32_t>{0xFFFD}));
}

}  // namespace

namespace {

TEST(ImmediateGuiPass, AButtonReportsOnlyPressesInsideItThisPass) {
    engine::render::ImmediateGui gui;
    gui.begin_pass(1280, 720, {{150, 120}, {900, 10}});
    EXPECT_TRUE(gui.button({100, 100, 200, 50}, "Add Coins"));
    EXPECT_FALSE(gui.button({100, 200, 200, 50}, "Show Ad"));
    EXPECT_TRUE(gui.button({850, 0, 100, 20}, "Top"));
    gui.label({0, 0, 100, 20}, "fps");
    ASSERT_EQ(gui.items().size(), 4u);
    EXPECT_TRUE(gui.items()[0].hot);
    EXPECT_FALSE(gui.items()[3].button);
    // The next pass without presses: nothing is pressed, and the old items are gone.
    gui.begin_pass(1280, 720, {});
    EXPECT_FALSE(gui.button({100, 100, 200, 50}, "Add Coins"));
    EXPECT_EQ(gui.items().size(), 1u);
    EXPECT_EQ(gui.screen_width(), 1280);
}

}  // namespace
