#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/gui.h"

namespace engine::render {

class Canvas2D;

// The immediate-mode GUI on screen: buttons are grey boxes with a label that
// report a press when a pointer went down inside them this frame. What a pass
// asked for is kept, so the frame (or a screenshot of it) can draw it later
// without running the pass twice.
class ImmediateGui : public Gui {
public:
    struct Item {
        GuiRect rect;
        std::string text;
        bool button = false;
        bool hot = false;  // pressed in this pass
    };

    bool button(const GuiRect& r, std::string_view label) override;
    void label(const GuiRect& r, std::string_view text) override;
    float screen_width() const override { return width_; }
    float screen_height() const override { return height_; }

    // Before each pass: the screen size and this frame's new presses.
    void begin_pass(float width, float height, std::vector<glm::vec2> presses);
    const std::vector<Item>& items() const { return items_; }
    void draw(Canvas2D& canvas, float scale) const;

private:
    float width_ = 1280, height_ = 720;
    std::vector<glm::vec2> presses_;
    std::vector<Item> items_;
};

}  // namespace engine::render
