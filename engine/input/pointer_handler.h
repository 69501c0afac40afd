#pragma once
#include <glm/glm.hpp>

#include "engine/core/gui.h"

namespace engine::input {

// What a UI control learns about the pointer that owns it. Positions are
// screen pixels, origin top-left, y down (the same space as GuiRect).
struct PointerEvent {
    int pointer_id = 0;
    glm::vec2 position{0.0f};        // now
    glm::vec2 press_position{0.0f};  // where the press started
    GuiRect rect;                    // the control's screen rectangle this frame
    float canvas_scale = 1;          // screen pixels per reference-resolution unit
    bool inside = false;             // position lies inside rect
};

// Implemented by UI components that take pointer presses (buttons, sliders,
// on-screen controls). The UI layer hit-tests front to back, hands a press to
// the nearest handler on the hit object or its ancestors, and from then on
// that handler owns the pointer until it is released or cancelled, wherever
// it moves.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void pointer_down(const PointerEvent& e) = 0;
    // Every frame while owned (also when the pointer did not move).
    virtual void pointer_drag(const PointerEvent& /*e*/) {}
    // Released normally; e.inside tells whether it ended over the control.
    virtual void pointer_up(const PointerEvent& /*e*/) {}
    // The pointer left the window, the control was hidden or disabled, or
    // the scene went away: release without acting.
    virtual void pointer_cancel() {}
};

}  // namespace engine::input
