#include <gtest/gtest.h>

#include "engine/input/touch_button.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/ui_scaled.h"
#include "tests/engine/ui/ui_fixture.h"

namespace ui_test {
namespace {

TEST_F(UiWorld, PlayerScaleIsHeldTo80And150PercentAndIgnoresNonsense) {
    struct Case {
        float asked, got;
    };
    for (Case c : {Case{0.8f, 0.8f}, Case{1.5f, 1.5f}, Case{0.5f, 0.8f}, Case{2.0f, 1.5f}, Case{1.2f, 1.2f},
                   Case{std::numeric_limits<float>::quiet_NaN(), 1.0f}}) {
        ui.set_ui_scale(c.asked);
        EXPECT_FLOAT_EQ(ui.ui_scale(), c.got) << c.asked;
    }
}

// A HUD layer (stretched, like the flight controls) with a corner button,
// and a centred panel: at both ends of the range the corner button grows
// out of its corner and the panel about its centre.
TEST_F(UiWorld, ScaledLayersGrowOutOfTheirAnchorsAtBothEnds) {
    auto& layer = e.create_object("Layer", &canvas);
    auto& lr = layer.add_component<engine::ui::RectTransform>();
    lr.set_anchors({0, 0}, {1, 1});
    lr.size_delta = {0, 0};
    layer.add_component<engine::ui::UiScaled>();
    auto& corner = box("Corner", &layer, {-100, 100}, {80, 60});
    auto& cr = *corner.get_component<engine::ui::RectTransform>();
    cr.set_anchors({1, 0}, {1, 0});
    auto& panel = box("Panel", nullptr, {0, 0}, {400, 300});
    panel.add_component<engine::ui::UiScaled>();

    struct Case {
        float scale;
        engine::GuiRect corner, panel;
    };
    const Case cases[] = {
        // 80 %: the corner button's offset and size shrink toward the bottom-right corner.
        {0.8f, {1280 - 80 - 32, 720 - 80 - 24, 64, 48}, {640 - 160, 360 - 120, 320, 240}},
        {1.0f, {1280 - 100 - 40, 720 - 100 - 30, 80, 60}, {440, 210, 400, 300}},
        {1.5f, {1280 - 150 - 60, 720 - 150 - 45, 120, 90}, {640 - 300, 360 - 225, 600, 450}},
    };
    for (auto& c : cases) {
        ui.set_ui_scale(c.scale);
        frame();
        ui.layout_now();
        const auto got = cr.screen_rect();
        const auto p = panel.get_component<engine::ui::RectTransform>()->screen_rect();
        EXPECT_NEAR(got.x, c.corner.x, 0.01) << c.scale;
        EXPECT_NEAR(got.y, c.corner.y, 0.01) << c.scale;
        EXPECT_NEAR(got.w, c.corner.w, 0.01) << c.scale;
        EXPECT_NEAR(got.h, c.corner.h, 0.01) << c.scale;
        EXPECT_NEAR(p.x, c.panel.x, 0.01) << c.scale;
        EXPECT_NEAR(p.w, c.panel.w, 0.01) << c.scale;
        EXPECT_NEAR(p.h, c.panel.h, 0.01) << c.scale;
    }
    // Back at 100 % everything is where it was authored.
    ui.set_ui_scale(1.0f);
    frame();
    EXPECT_FLOAT_EQ(cr.anchored_position.x, -100);
}

TEST_F(UiWorld, AnElementAloneGrowsAboutItsPivotButStopsAtTheScreenEdge) {
    // A readout near the left edge: 210 wide, its centre 125 from the edge.
    auto& o = box("Readout", nullptr, {125, 0}, {210, 84});
    auto& rt = *o.get_component<engine::ui::RectTransform>();
    rt.set_anchors({0, 0.5f}, {0, 0.5f});
    o.add_component<engine::ui::UiScaled>();
    for (float scale : {0.8f, 1.0f, 1.5f}) {
        ui.set_ui_scale(scale);
        frame();
        ui.layout_now();
        const auto r = rt.screen_rect();
        EXPECT_GE(r.x, -0.01f) << scale;
        EXPECT_NEAR(r.x + r.w / 2, 125, 0.01) << "the centre stays: " << scale;
        const float want = scale < 1 ? 210 * scale : scale > 1 ? 250.0f : 210.0f;  // 250: as wide as the edge allows
        EXPECT_NEAR(r.w, want, 0.01) << scale;
    }
}

TEST(UiScaledFit, AtTheTopOfTheRangeNothingIsPushedOffItsParent) {
    using P = engine::ui::UiScaled::Placement;
    const glm::vec2 screen{1280, 720};
    struct Case {
        const char* what;
        P child;
        float want;
    };
    const Case cases[] = {
        {"small centred panel", {{.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 300}}, 1.5f},
        // 680 tall in 720: only 720/680 fits.
        {"tall centred card", {{.5f, .5f}, {.5f, .5f}, {0, -10}, {900, 680}}, 720.0f / 2 / (340 + 10)},
        {"corner button", {{1, 0}, {.5f, .5f}, {-60, 60}, {80, 80}}, 1.5f},
        // Already past the edge as authored: it keeps its size rather than shrink.
        {"wider than the screen", {{.5f, .5f}, {.5f, .5f}, {0, 0}, {1400, 100}}, 1.0f},
    };
    for (auto& c : cases)
        EXPECT_NEAR(engine::ui::UiScaled::fitted_factor(1.5f, {c.child}, screen), c.want, 1e-4) << c.what;
    // Shrinking always fits.
    EXPECT_FLOAT_EQ(engine::ui::UiScaled::fitted_factor(0.8f, {cases[3].child}, screen), 0.8f);
}

TEST(FocusPick, MovesToTheNearestButtonThatWayPreferringItsRowOrColumn) {
    using M = engine::ui::FocusNavigator::Move;
    // A 3 x 2 grid of 100 x 50 buttons, 50 apart, and one far off to the right.
    std::vector<engine::GuiRect> r;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) r.push_back({float(col * 150), float(row * 100), 100, 50});
    r.push_back({900, 40, 100, 50});
    struct Case {
        std::size_t from;
        M move;
        std::optional<std::size_t> want;
    };
    const Case cases[] = {
        {0, M::Right, 1},
        {1, M::Left, 0},
        {0, M::Down, 3},
        {4, M::Up, 1},
        {0, M::Up, {}},
        {0, M::Left, {}},
        {2, M::Right, 6},
        {5, M::Right, 6},
        {6, M::Left, 2},
        {3, M::None, {}},
        {9, M::Right, {}} /* bad index */,
    };
    for (auto& c : cases)
        EXPECT_EQ(engine::ui::FocusNavigator::pick(r, c.from, c.move), c.want) << c.from << " " << int(c.move);
}

TEST_F(UiWorld, ToggleButtonsLatchOnlyWhenThePlayerChoseToggle) {
    auto& o = box("Pedal", nullptr, {0, 0}, {100, 100});
    auto& pedal = o.add_component<engine::input::TouchButton>();
    pedal.pedal = "Throttle";
    pedal.can_toggle = true;
    auto& plain = box("Horn", nullptr, {300, 0}, {100, 100}).add_component<engine::input::TouchButton>();
    plain.key_code = 104;
    frame();

    // Hold mode: acts while held.
    pedal.press();
    EXPECT_FLOAT_EQ(in.pedal("Throttle"), 1.0f);
    pedal.release();
    EXPECT_FLOAT_EQ(in.pedal("Throttle"), 0.0f);

    in.toggle_controls = true;
    pedal.press();
    pedal.release();
    EXPECT_FLOAT_EQ(in.pedal("Throttle"), 1.0f) << "latched after the finger left";
    pedal.press(1);
    pedal.press(2);  // a second finger on it flips nothing
    pedal.release(1);
    pedal.release(2);
    EXPECT_FLOAT_EQ(in.pedal("Throttle"), 0.0f) << "the next press lets go";
    pedal.press();
    pedal.release();
    o.set_active(false);
    EXPECT_FLOAT_EQ(in.pedal("Throttle"), 0.0f) << "hidden, it lets go";

    plain.press();
    plain.release();
    EXPECT_FALSE(in.key_held(104)) << "buttons that may not toggle still act while held";
}

}  // namespace
}  // namespace ui_test
