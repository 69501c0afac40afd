// Blob shadows: a body above the ground darkens the ground under it at the
// high quality tier, and nothing does at the low one.
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components.h"
#include "engine/render/render_module.h"
#include "gl_window.h"

namespace {

namespace fs = std::filesystem;

// The parameter is the quality tier, which the test body sets itself. SetUp builds a slab, a box
// hanging over it and a camera; the helpers find the pixel that shows a given world point.
class ShadowTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!render_test::Display::get().available()) GTEST_SKIP() << render_test::Display::get().why();
        if (!window_.open()) GTEST_SKIP() << "no GL 3.3 context";
        engine::EngineConfig cfg;
        cfg.content_dir = fs::path(VELMORA_SOURCE_DIR) / "content";
        engine_ = std::make_unique<engine::Engine>(cfg);
        engine_->add_module<engine::physics::PhysicsModule>();
        render_ = &engine_->add_module<engine::render::RenderModule>();
        render_->set_drawable_size(1280, 720);

        auto& ground = engine_->create_object("Ground");
        // The slab is 1 tall, so a centre at -0.5 puts its top at y = 0, the height of both
        // sampled points.
        ground.transform().set_local_position({0, -0.5f, 0});
        ground.transform().set_local_scale({50, 1, 50});
        ground.add_component<engine::render::MeshRenderer>().color = {0.6f, 0.7f, 0.6f, 1};
        ground.add_component<engine::physics::BoxCollider>();

        auto& body = engine_->create_object("Body");
        body.transform().set_local_position({0, 2, 0});
        body.add_component<engine::render::MeshRenderer>().color = {0.9f, 0.9f, 0.9f, 1};
        body.add_component<engine::physics::BoxCollider>();
        // Kinematic, so gravity does not pull it down from y = 2 while the frames run.
        body.add_component<engine::physics::Rigidbody>().is_kinematic = true;

        auto& cam = engine_->create_object("Camera");
        cam.transform().set_local_position(eye_);
        cam.transform().look_at({0, 0, 0});
        camera_ = &cam.add_component<engine::render::Camera>();
    }
    // The engine goes first, while window_ still exists; after a skipped SetUp the pointer is null
    // and this does nothing.
    void TearDown() override { engine_.reset(); }

    // Where a ground point lands on screen (top-left origin).
    glm::ivec2 screen_of(glm::vec3 p) const {
        // Repeats the camera placement from SetUp, so the two must change together. The origin
        // lands at NDC (0, 0), which is pixel (640, 360).
        glm::mat4 view = glm::lookAt(eye_, glm::vec3(0), glm::vec3(0, 1, 0));
        glm::vec4 c = camera_->projection(1280.0f / 720.0f) * view * glm::vec4(p, 1);
        glm::vec2 ndc = glm::vec2(c) / c.w;
        return {int((ndc.x * 0.5f + 0.5f) * 1280), int((0.5f - ndc.y * 0.5f) * 720)};
    }
    // Sums red, green and blue, giving 0 to 765. Nothing is clamped, so p must project inside the
    // 1280 x 720 image.
    float brightness_at(const engine::render::Image& img, glm::vec3 p) const {
        glm::ivec2 s = screen_of(p);
        const auto* px = &img.rgba[(std::size_t(s.y) * 1280 + std::size_t(s.x)) * 4];
        return float(px[0] + px[1] + px[2]);
    }

    render_test::GlWindow window_;
    std::unique_ptr<engine::Engine> engine_;
    engine::render::RenderModule* render_ = nullptr;
    engine::render::Camera* camera_ = nullptr;
    glm::vec3 eye_{0, 6, -6};
};

// The ground under the body is in view: the line from the eye to the origin is only 0.5 high at z
// = -0.5, so it passes below the box.
TEST_P(ShadowTest, GroundUnderABodyIsDarkOnlyAtTheHighTier) {
    const int tier = GetParam();
    render_->set_quality(tier);
    for (int i = 0; i < 3; ++i) {
        engine_->frame(1.0 / 60);
        render_->finish_frame();
    }
    auto img = render_->renderer()->read_pixels();
    ASSERT_EQ(img.width, 1280);
    // Right under the body, and well away from it.
    const float under = brightness_at(img, {0, 0, 0});
    const float away = brightness_at(img, {3, 0, -0.15f});
    // With away at 500, the high tier needs under below 400, while the low tier accepts 485 to
    // 515.
    if (tier >= 2) {
        EXPECT_LT(under, away * 0.8f) << under << " vs " << away;
    } else {
        EXPECT_NEAR(under, away, away * 0.03f);
    }
}

INSTANTIATE_TEST_SUITE_P(Tiers, ShadowTest, ::testing::Values(0, 2));

}  // namespace
