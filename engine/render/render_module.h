#pragma once
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/module.h"
#include "engine/render/immediate_gui.h"
#include "engine/render/renderer.h"

namespace engine {
class Engine;
}

namespace engine::render {

// The busy spinner as the device layer describes it.
struct SpinnerState {
    bool shown = false;
    bool small = false;
    bool inverse = false;  // dark dots, for light screens
};

struct FrameStats {
    std::size_t instances = 0, cameras = 0, ui_elements = 0, draw_calls = 0;
};

// Draws the frame: at step 8 every enabled camera (in depth order) over the
// MeshRenderers of active objects, then the UI canvases. The driver then runs
// the immediate-mode GUI pass (after the frame, as the headless driver does)
// and calls finish_frame(), which adds the GUI and the busy spinner, shows
// the result in the window's back buffer and saves requested screenshots;
// the driver swaps. Needs a current GL 3.3 context from the first render
// until shutdown.
class RenderModule : public EngineModule {
public:
    RenderModule();
    ~RenderModule() override;

    void attach(Engine& e) override;
    void render(float alpha) override;
    void shutdown() override;
    void finish_frame();
    ImmediateGui& gui() { return gui_; }

    // The window's drawable size in pixels (HiDPI aware), set by the driver.
    void set_drawable_size(int width, int height);
    glm::ivec2 drawable_size() const { return size_; }
    // 0 low .. 2 high: fog distance, blob shadows, anti-aliasing.
    void set_quality(int tier) { quality_ = tier; }
    int quality() const { return quality_; }
    void set_spinner_source(std::function<SpinnerState()> source) { spinner_source_ = std::move(source); }
    // A small message at the bottom of the screen for a few seconds ("Copied to clipboard").
    void show_notice(std::string text, float seconds = 2.5f);

    // Saves the frame drawn at the end of this frame's render as a PNG of
    // scale x the drawable size. The file is created exclusively; the outcome
    // is logged and passed to `done` (may be empty).
    void request_screenshot(std::filesystem::path file, int scale,
                            std::function<void(bool ok, const std::string& message)> done = {});
    // Draws the current state at scale x size and writes it now.
    bool write_screenshot(const std::filesystem::path& file, int scale, std::string& message);

    Renderer* renderer() { return renderer_.get(); }
    const FrameStats& stats() const { return stats_; }
    bool ready() const { return renderer_ != nullptr && ok_; }

private:
    struct Request {
        std::filesystem::path file;
        int scale;
        std::function<void(bool, const std::string&)> done;
    };
    bool ensure_renderer();
    void draw_frame(int width, int height, float scale, float alpha);
    void draw_world(int width, int height, float alpha);
    void draw_ui(Canvas2D& canvas, float scale);
    void draw_spinner(Canvas2D& canvas, float scale);
    void draw_notice(Canvas2D& canvas, float scale);
    Environment environment() const;

    Engine* engine_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool ok_ = false;
    bool failed_ = false;
    glm::ivec2 size_{1280, 720};
    int quality_ = 2;
    int msaa_samples_ = 4;
    std::function<SpinnerState()> spinner_source_;
    ImmediateGui gui_;
    std::vector<Request> requests_;
    std::vector<DrawInstance> instances_;
    std::vector<BlobShadow> shadows_;
    FrameStats stats_;
    float last_alpha_ = 1;
    bool frame_open_ = false;
    double spinner_time_ = 0;
    std::string notice_;
    double notice_until_ = 0;
};

}  // namespace engine::render
