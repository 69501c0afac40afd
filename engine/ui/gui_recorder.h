#pragma once
#include <string>
#include <vector>

#include "engine/core/gui.h"

namespace engine {
class Engine;
}

namespace engine::ui {

// The immediate-mode GUI for headless runs: records what components draw
// in each pass, and presses a button by label when the input script asks
// (`gui-click "Label"` presses that button in the next pass that draws it;
// a click that finds no such button in the next pass is dropped with a log line).
class GuiRecorder : public Gui {
public:
    struct Item {
        GuiRect rect;
        std::string text;
        bool is_button = false;
        bool pressed = false;
    };

    explicit GuiRecorder(float width = 1280, float height = 720) : width_(width), height_(height) {}

    bool button(const GuiRect& r, std::string_view label) override;
    void label(const GuiRect& r, std::string_view text) override;
    float screen_width() const override { return width_; }
    float screen_height() const override { return height_; }
    void set_screen_size(float w, float h) {
        width_ = w;
        height_ = h;
    }

    // Queue a press for the next pass.
    void click(std::string label);
    // One pass: begin, engine.run_gui(*this), end.
    void run(Engine& engine);
    void begin_pass();
    void end_pass();

    // What the last complete pass drew.
    const std::vector<Item>& last_pass() const { return last_; }
    bool drew_button(std::string_view label) const;

private:
    float width_, height_;
    std::vector<Item> current_, last_;
    std::vector<std::string> queued_;  // for the next pass
    std::vector<std::string> armed_;   // this pass
};

}  // namespace engine::ui
