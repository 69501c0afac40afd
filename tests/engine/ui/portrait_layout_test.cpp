#include <gtest/gtest.h>

#include "engine/ui/portrait_rect.h"
#include "engine/ui/ui_scaled.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

void expect_rect(const engine::GuiRect& r, const engine::GuiRect& want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 0.01f) << what;
    EXPECT_NEAR(r.y, want.y, 0.01f) << what;
    EXPECT_NEAR(r.w, want.w, 0.01f) << what;
    EXPECT_NEAR(r.h, want.h, 0.01f) << what;
}

// A canvas that fits 1280 x 720 landscape and 720 x 1280 upright, with a
// 400-unit-wide button that moves to the top and narrows when upright.
struct PortraitWorld : UiWorld {
    engine::ui::Canvas& cv = *canvas.get_component<engine::ui::Canvas>();
    engine::SceneObject& wide = box("Wide", nullptr, {0, -200}, {400, 80});
    engine::ui::RectTransform& rt = *wide.get_component<engine::ui::RectTransform>();
    engine::ui::PortraitRect& upright = wide.add_component<engine::ui::PortraitRect>();

    PortraitWorld() {
        cv.expand = true;
        cv.portrait_reference = {720, 1280};
        upright.anchor_min = upright.anchor_max = {0.5f, 1};
        upright.anchored_position = {0, -100};
        upright.size_delta = {300, 90};
    }
    void at(glm::vec2 s) {
        ui.set_screen_size(s);
        ui.layout_now();
    }
};

TEST_F(PortraitWorld, ATallScreenLaysOutAgainstThePortraitReferenceWithTheUprightPlacement) {
    struct Case {
        const char* what;
        glm::vec2 screen;
        bool portrait;
        float scale;
        engine::GuiRect wide;
    };
    const Case cases[] = {
        {"720p", {1280, 720}, false, 1, {440, 520, 400, 80}},
        {"4:3 fits the width", {800, 600}, false, 0.625f, {275, 400, 250, 50}},
        {"phone upright", {720, 1280}, true, 1, {210, 55, 300, 90}},
        {"big phone upright", {1080, 1920}, true, 1.5f, {315, 82.5f, 450, 135}},
        // A square screen is not tall: the landscape layout, fitted.
        {"square", {1000, 1000}, false, 0.78125f, {343.75f, 625, 312.5f, 62.5f}},
    };
    for (const auto& c : cases) {
        at(c.screen);
        EXPECT_EQ(cv.portrait(), c.portrait) << c.what;
        EXPECT_NEAR(cv.scale(), c.scale, 1e-4f) << c.what;
        expect_rect(rt.screen_rect(), c.wide, c.what);
    }
}

TEST_F(PortraitWorld, WithoutAPortraitReferenceATallScreenKeepsTheLandscapeLayout) {
    cv.portrait_reference = {0, 0};
    at({720, 1280});
    EXPECT_FALSE(cv.portrait());
    EXPECT_NEAR(cv.scale(), 0.5625f, 1e-5f);
    expect_rect(rt.screen_rect(), {247.5f, 730, 225, 45}, "landscape squeezed");
}

// Game code moves the live rect (a handbrake placed at a marker): the move
// belongs to the placement it was made in and survives a turn of the screen.
TEST_F(PortraitWorld, TurningTheScreenSwapsPlacementsAndKeepsWhatWasDoneToEach) {
    at({720, 1280});
    rt.anchored_position.x = 50;  // moved while upright
    at({1280, 720});
    EXPECT_EQ(rt.anchored_position, glm::vec2(0, -200));
    EXPECT_EQ(rt.size_delta, glm::vec2(400, 80));
    rt.size_delta = {420, 80};  // grown while landscape
    at({720, 1280});
    EXPECT_EQ(rt.anchored_position, glm::vec2(50, -100));
    EXPECT_EQ(rt.size_delta, glm::vec2(300, 90));
    at({1280, 720});
    EXPECT_EQ(rt.size_delta, glm::vec2(420, 80));
}

// A player-scaled layer scales each child's own offset: upright, that is
// the upright offset, and turning back finds the landscape one unchanged.
TEST_F(PortraitWorld, PlayerScaleGrowsEachPlacementFromItsOwnOffset) {
    auto& layer = e.create_object("Layer", &canvas);
    auto& lr = layer.add_component<engine::ui::RectTransform>();
    lr.set_anchors({0, 0}, {1, 1});
    lr.size_delta = {0, 0};
    layer.add_component<engine::ui::UiScaled>();
    auto& pad = box("Pad", &layer, {-100, 100}, {80, 60});
    auto& pr = *pad.get_component<engine::ui::RectTransform>();
    pr.set_anchors({1, 0}, {1, 0});
    auto& up = pad.add_component<engine::ui::PortraitRect>();
    up.anchor_min = up.anchor_max = {0, 0};
    up.anchored_position = {100, 300};
    up.size_delta = {80, 60};
    ui.set_ui_scale(1.5f);
    for (int turn = 0; turn < 2; ++turn) {
        ui.set_screen_size({720, 1280});
        frame();
        frame();
        ui.layout_now();
        expect_rect(pr.screen_rect(), {150 - 60, 1280 - 450 - 45, 120, 90}, "upright");
        ui.set_screen_size({1280, 720});
        frame();
        frame();
        ui.layout_now();
        expect_rect(pr.screen_rect(), {1280 - 150 - 60, 720 - 150 - 45, 120, 90}, "landscape");
    }
}

}  // namespace
}  // namespace ui_test
