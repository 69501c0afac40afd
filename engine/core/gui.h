#pragma once
#include <string_view>

namespace engine {

struct GuiRect {
    float x = 0, y = 0, w = 0, h = 0;  // screen pixels, origin top-left
};

// The immediate-mode GUI pass: components draw buttons in on_gui() and learn
// whether each was pressed in this frame.
class Gui {
public:
    virtual ~Gui() = default;
    virtual bool button(const GuiRect& r, std::string_view label) = 0;
    virtual void label(const GuiRect& r, std::string_view text) = 0;
    virtual float screen_width() const = 0;
    virtual float screen_height() const = 0;
};

}  // namespace engine
