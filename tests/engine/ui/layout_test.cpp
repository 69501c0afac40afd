/*
 * Checks where UI elements end up on screen for given anchors, pivots, parents, canvases and
 * window sizes. Element offsets are in canvas units with y up, while the expected rectangles are
 * in pixels from the top-left corner. The tests change a transform, a canvas or the screen size,
 * call frame() to have the layout follow, and then read the rectangles or the element list.
 */
#include "tests/engine/ui/ui_fixture.h"

using namespace engine::ui;
using ui_test::UiWorld;

namespace {

// The tolerance is a hundredth of a pixel, which absorbs float rounding in the scale; what names
// the failing case.
void expect_rect(const engine::GuiRect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 0.01f) << what;
    EXPECT_NEAR(r.y, y, 0.01f) << what;
    EXPECT_NEAR(r.w, w, 0.01f) << what;
    EXPECT_NEAR(r.h, h, 0.01f) << what;
}

// Taking "full HD top-right": the scale is 1.5, so the offset of -10 becomes 15 pixels in from the
// right and top edges, and the 100 x 50 box becomes 150 x 75. Its left edge is 1920 - 15 - 150 =
// 1755.
TEST_F(UiWorld, RectanglesFollowAnchorsPivotAndScreenSize) {
    struct Case {
        const char* what;
        glm::vec2 screen;
        // Weighs the width ratio against the height ratio: at 0 only the width counts, so 800 wide
        // gives 800 / 1280 = 0.625 and a 10 unit margin becomes 6.25 pixels.
        float match;
        // The size is added to the span between the anchors, so -20 on a fully stretched box
        // leaves 1260 of 1280, while with equal anchors it is the whole size.
        glm::vec2 amin, amax, pivot, pos, size;
        engine::GuiRect want;
    };
    const float s = 1.1925696f;  // sqrt(1024 / 720): 1280 x 1024 balancing width and height
    const Case cases[] = {
        {"centred", {1280, 720}, 0.5f, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
        {"stretched with margins",
         {1280, 720},
         0.5f,
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -20},
         {10, 10, 1260, 700}},
        {"top-right corner", {1280, 720}, 0.5f, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 10, 100, 50}},
        {"bottom-left corner", {1280, 720}, 0.5f, {0, 0}, {0, 0}, {0, 0}, {20, 30}, {100, 40}, {20, 650, 100, 40}},
        {"full HD centred",
         {1920, 1080},
         0.5f,
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {810, 465, 300, 150}},
        {"full HD top-right", {1920, 1080}, 0.5f, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1755, 15, 150, 75}},
        {"4:3 keeping the width",
         {800, 600},
         0.0f,
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-20, -20},
         {6.25f, 6.25f, 787.5f, 587.5f}},
        {"5:4 balanced, bottom-left",
         {1280, 1024},
         0.5f,
         {0, 0},
         {0, 0},
         {0, 0},
         {20, 30},
         {100, 40},
         {20 * s, 1024 - 70 * s, 100 * s, 40 * s}},
    };
    // One element serves all the cases, so the loop has to set every field again or a case would
    // inherit values from the one before.
    auto& o = e.create_object("Box", &canvas);
    auto& rt = o.add_component<RectTransform>();
    for (auto& c : cases) {
        canvas.get_component<Canvas>()->match = c.match;
        ui.set_screen_size(c.screen);
        rt.anchor_min = c.amin;
        rt.anchor_max = c.amax;
        rt.pivot = c.pivot;
        rt.anchored_position = c.pos;
        rt.size_delta = c.size;
        frame();
        expect_rect(rt.screen_rect(), c.want.x, c.want.y, c.want.w, c.want.h, c.what);
    }
}

TEST_F(UiWorld, ScaledParentsScaleTheirChildrenAboutThePivot) {
    auto& parent = box("Panel", nullptr, {0, 0}, {400, 200});
    // Doubled about its centre pivot, the panel runs from 640 - 400 = 240 and 360 - 200 = 160. The
    // child's offset doubles too, from 10 to 20, which puts it at (260, 180) with its 50 units
    // drawn as 100.
    parent.transform().set_local_scale({2, 2, 1});
    auto& child = box("Corner", &parent, {10, -10}, {50, 50});
    auto* crt = child.get_component<RectTransform>();
    crt->anchor_min = crt->anchor_max = crt->pivot = {0, 1};
    frame();
    expect_rect(parent.get_component<RectTransform>()->screen_rect(), 240, 160, 800, 400, "panel");
    expect_rect(crt->screen_rect(), 260, 180, 100, 100, "corner");
}

TEST_F(UiWorld, TheScreenSizeComesFromItsSourceAndInactiveTreesAreSkipped) {
    auto& b = box("B", nullptr, {0, 0}, {200, 100});
    glm::vec2 size{1920, 1080};
    // Captured by reference, so assigning to size below is all it takes to resize the screen for
    // the next frame.
    ui.set_screen_size_source([&] { return size; });
    frame();
    expect_rect(b.get_component<RectTransform>()->screen_rect(), 810, 465, 300, 150, "from source");
    size = {640, 360};  // the window was resized
    frame();
    expect_rect(b.get_component<RectTransform>()->screen_rect(), 270, 155, 100, 50, "after resize");
    size = {0, 0};  // a minimised window reports nothing sensible
    frame();
    // This is the 1280 x 720 result (640 - 100 = 540), so a zero size falls back to the reference
    // size and does not keep the last good one, 640 x 360.
    expect_rect(b.get_component<RectTransform>()->screen_rect(), 540, 310, 200, 100, "fallback");

    b.set_active(false);
    frame();
    for (auto& el : ui.elements()) EXPECT_NE(el.object, &b);
}

TEST_F(UiWorld, AnElementCanBeMovedOntoAnotherOnesPosition) {
    // The two markers live in differently anchored parents, as a layout's
    // "side" and "middle" spots do.
    auto& left = box("Left", nullptr, {0, 0}, {300, 300});
    auto* lrt = left.get_component<RectTransform>();
    lrt->anchor_min = lrt->anchor_max = {0, 0};
    lrt->pivot = {0, 0};
    auto& marker = box("Marker", &left, {40, 40}, {10, 10});
    auto& mover = box("Mover", nullptr, {-200, 100}, {60, 60});
    // The marker needs a laid-out position before its screen pivot can be read, and the mover
    // needs another frame after the move.
    frame();
    auto* mrt = mover.get_component<RectTransform>();
    // Both sides are screen points, so the mover's offset must be worked out from its own anchors;
    // copying the marker's anchored position would put it elsewhere.
    mrt->set_screen_pivot(marker.get_component<RectTransform>()->screen_pivot());
    frame();
    glm::vec2 got = mrt->screen_pivot(), want = marker.get_component<RectTransform>()->screen_pivot();
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(mrt->screen_rect().w, 60, 0.01f);  // moved, not resized
}

TEST_F(UiWorld, LaterCanvasesDrawOnTopAndNestedCanvasesAreOrdinaryElements) {
    auto& top = e.create_object("Overlay");
    top.add_component<Canvas>().sort_order = 5;
    auto& over = box("InOverlay", &top, {0, 0}, {10, 10});
    auto& inner = e.create_object("Inner", &canvas);
    inner.add_component<Canvas>();
    auto& under = box("Under", nullptr, {0, 0}, {10, 10});  // created last, but its canvas sorts first
    frame();
    const auto& els = ui.elements();
    // The five are the two root canvases, the nested one and the two boxes.
    ASSERT_EQ(els.size(), 5u);
    EXPECT_EQ(els.front().object, &canvas);
    EXPECT_EQ(els.back().object, &over);
    // Exactly one entry: the nested canvas is listed under its parent and not a second time as a
    // root.
    EXPECT_EQ(std::count_if(els.begin(), els.end(), [&](auto& el) { return el.object == &inner; }), 1);
    // Both boxes cover the screen centre, so the hit shows that the higher sort_order wins over
    // creation order.
    EXPECT_EQ(ui.hit_test({640, 360}), &over);
    EXPECT_NE(&under, &over);
}

}  // namespace

namespace {

// Expanding canvases keep the whole 1280 x 720 reference area on screen, so
// a control placed inside it at 1280 x 720 is on screen at every size.
TEST_F(UiWorld, AnExpandingCanvasKeepsTheReferenceAreaOnEveryScreen) {
    struct Case {
        glm::vec2 screen;
        float scale;
        glm::vec2 canvas_size;
    };
    // The scale is the smaller of the two ratios, and the other axis gains room: 800 x 600 gives
    // min(0.625, 0.833) = 0.625, so the canvas is 600 / 0.625 = 960 units tall.
    const Case cases[] = {{{1280, 720}, 1, {1280, 720}},
                          {{1920, 1080}, 1.5f, {1280, 720}},
                          {{800, 600}, 0.625f, {1280, 960}},
                          {{720, 1280}, 0.5625f, {1280, 2275.56f}}};
    auto* c = canvas.get_component<Canvas>();
    c->expand = true;
    auto& corner = e.create_object("Corner", &canvas);
    auto& rt = corner.add_component<RectTransform>();
    rt.anchor_min = rt.anchor_max = rt.pivot = {1, 0};  // bottom-right, 600 wide: past the centre line
    rt.size_delta = {600, 80};
    for (auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.screen.x << "x" << k.screen.y);
        ui.set_screen_size(k.screen);
        frame();
        EXPECT_NEAR(c->scale(), k.scale, 1e-4f);
        EXPECT_NEAR(c->size().x, k.canvas_size.x, 0.05f);
        EXPECT_NEAR(c->size().y, k.canvas_size.y, 0.05f);
        auto r = rt.screen_rect();
        // In the narrowest case the box is 600 * 0.5625 = 337.5 pixels wide, so its left edge is
        // at 382.5.
        EXPECT_GE(r.x, -0.01f);
        EXPECT_NEAR(r.x + r.w, k.screen.x, 0.01f);
        EXPECT_NEAR(r.y + r.h, k.screen.y, 0.01f);
    }
}

}  // namespace
