// The renderer end to end under a real (virtual) display: a fixture scene is
// drawn, saved as a PNG and read back; pixels where the panel, the box, the
// sky and the minimap are must have their colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_module.h"
#include "engine/render/components.h"
#include "engine/render/image.h"
#include "engine/render/render_module.h"
#include "engine/ui/ui_module.h"
#include "gl_window.h"

namespace {

namespace fs = std::filesystem;
using engine::render::Image;

struct Rgb {
    int r, g, b;
};

Rgb pixel(const Image& img, int x, int y) {
    const auto* p = &img.rgba[(std::size_t(y) * std::size_t(img.width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult near(const Rgb& got, const Rgb& want, int tolerance) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                         << "," << want.g << "," << want.b << ") +-" << tolerance;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!render_test::Display::get().available()) GTEST_SKIP() << render_test::Display::get().why();
        if (!window_.open()) GTEST_SKIP() << "no GL 3.3 context: " << SDL_GetError();
        dir_ = fs::temp_directory_path() / ("velmora_render_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::EngineConfig cfg;
        cfg.content_dir = fs::path(VELMORA_SOURCE_DIR) / "content";
        cfg.headless = false;
        engine_ = std::make_unique<engine::Engine>(cfg);
        engine_->add_module<engine::input::InputModule>();
        engine_->add_module<engine::ui::UiModule>();
        render_ = &engine_->add_module<engine::render::RenderModule>();
        render_->set_drawable_size(1280, 720);
        render_->set_quality(2);
        auto errors = engine_->scenes().load_file_now(fs::path(VELMORA_SOURCE_DIR) /
                                                      "tests/engine/render/fixtures/panel_and_box.json");
        for (auto& e : errors) ADD_FAILURE() << e.text();
    }
    void TearDown() override {
        engine_.reset();  // GL objects go while the context is current
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    Image shoot(const std::string& name, int scale) {
        engine_->frame(1.0 / 60);
        render_->finish_frame();
        std::string message;
        EXPECT_TRUE(render_->write_screenshot(dir_ / name, scale, message)) << message;
        std::string err;
        auto img = engine::render::load_image(dir_ / name, &err);
        EXPECT_TRUE(img) << err;
        return img ? *img : Image{};
    }

    render_test::GlWindow window_;
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    engine::render::RenderModule* render_ = nullptr;
};

TEST_F(ScreenshotTest, PanelBoxSkyAndMinimapLandWhereTheSceneSaysTheyAre) {
    Image img = shoot("frame.png", 1);
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // Panel: top-left at (40, 40), 200 x 120, flat UI colour (0.1, 0.3, 0.9), away from its label.
    EXPECT_TRUE(near(pixel(img, 50, 150), {26, 77, 230}, 6));
    // The lit red box fills the middle of the view: red, not black, not unlit flat colour everywhere.
    Rgb box = pixel(img, 640, 360);
    EXPECT_GT(box.r, 110);
    EXPECT_LT(box.g, 60);
    EXPECT_LT(box.b, 60);
    // Sky above the box: a blue gradient, brighter in blue than in red.
    Rgb sky = pixel(img, 640, 20);
    EXPECT_GT(sky.b, sky.r + 40);
    // The minimap camera (higher depth) clears its bottom-right viewport to green and draws over the main view.
    EXPECT_TRUE(near(pixel(img, 1270, 710), {0, 255, 0}, 8));
    // The camera on an inactive object draws nothing (its magenta clear would cover the frame).
    Rgb corner = pixel(img, 5, 710);
    EXPECT_FALSE(near(corner, {255, 0, 255}, 40));
}

TEST_F(ScreenshotTest, LabelTextIsDrawnInsideThePanel) {
    Image img = shoot("text.png", 1);
    ASSERT_EQ(img.width, 1280);
    int white = 0;
    for (int y = 40; y < 160; ++y)
        for (int x = 40; x < 240; ++x) {
            Rgb p = pixel(img, x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
        }
    // "RESCUE" at 40 units covers a good number of pixels, but nowhere near the whole panel.
    EXPECT_GT(white, 400);
    EXPECT_LT(white, 200 * 120 / 2);
}

TEST_F(ScreenshotTest, DoubleResolutionScreenshotScalesEverything) {
    Image img = shoot("big.png", 2);
    ASSERT_EQ(img.width, 2560);
    ASSERT_EQ(img.height, 1440);
    EXPECT_TRUE(near(pixel(img, 100, 300), {26, 77, 230}, 6));
    EXPECT_TRUE(near(pixel(img, 2550, 1430), {0, 255, 0}, 8));
}

TEST_F(ScreenshotTest, DisablingTheMinimapAndHidingTheBoxShowTheMainView) {
    engine_->find("Minimap")->get_component<engine::render::Camera>()->set_enabled(false);
    engine_->find("RedBox")->set_active(false);
    Image img = shoot("plain.png", 1);
    ASSERT_EQ(img.width, 1280);
    EXPECT_FALSE(near(pixel(img, 1270, 710), {0, 255, 0}, 40));
    Rgb centre = pixel(img, 640, 360);
    EXPECT_LT(centre.r, 200);  // sky colour where the box was
    EXPECT_GT(centre.b, centre.r);
}

TEST_F(ScreenshotTest, AScreenshotNeverOverwritesAFile) {
    Image first = shoot("same.png", 1);
    ASSERT_EQ(first.width, 1280);
    const auto size_before = fs::file_size(dir_ / "same.png");
    std::string message;
    EXPECT_FALSE(render_->write_screenshot(dir_ / "same.png", 2, message));
    EXPECT_NE(message.find("already exists"), std::string::npos) << message;
    EXPECT_EQ(fs::file_size(dir_ / "same.png"), size_before);

    // A link planted where the screenshot goes is not followed.
    const fs::path target = dir_ / "victim.txt";
    { std::ofstream(target) << "keep me"; }
    fs::create_symlink(target, dir_ / "link.png");
    EXPECT_FALSE(render_->write_screenshot(dir_ / "link.png", 1, message));
    std::ifstream in(target);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
}

TEST_F(ScreenshotTest, RequestedScreenshotIsSavedAfterTheFrameAndReported) {
    bool called = false, saved = false;
    render_->request_screenshot(dir_ / "shots" / "req.png", 1, [&](bool ok, const std::string&) {
        called = true;
        saved = ok;
    });
    engine_->frame(1.0 / 60);
    EXPECT_FALSE(called);  // only once the frame is complete
    render_->finish_frame();
    EXPECT_TRUE(called);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(fs::exists(dir_ / "shots" / "req.png"));
}

}  // namespace

namespace {

TEST_F(ScreenshotTest, BusySpinnerAndNoticeDrawOnTopOfEverything) {
    Image plain = shoot("before.png", 1);
    ASSERT_EQ(plain.width, 1280);
    render_->set_spinner_source([] {
        engine::render::SpinnerState s;
        s.shown = true;
        return s;
    });
    render_->show_notice("Copied to the clipboard", 10);
    Image busy = shoot("busy.png", 1);
    ASSERT_EQ(busy.width, 1280);
    // The spinner's backdrop darkens the middle of the screen (the red box).
    EXPECT_LT(pixel(busy, 640, 360).r, pixel(plain, 640, 360).r * 0.8);
    // The notice sits near the bottom, centred, on a dark box over the ground.
    Rgb notice = pixel(busy, 640 - 150, 720 - 70);
    Rgb ground = pixel(plain, 640 - 150, 720 - 70);
    EXPECT_LT(notice.r + notice.g + notice.b, (ground.r + ground.g + ground.b) / 2);
}

}  // namespace
