#pragma once
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/input/pointer_handler.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A slider. Dragging moves the value with the finger along the slide area
// (the parent of handle_rect, else of fill_rect, else this rectangle),
// clamped at both ends. The layout pass stretches fill_rect and places
// handle_rect at the value (by their anchors).
//
// Change the value from code with set_value() (clamped, rounded when
// whole_numbers, fires onValueChanged with the new value when it changed)
// or set_value_without_notify(); change the range with set_min_value() /
// set_max_value(), which re-clamp the value the same way. Writing the
// fields directly skips clamping and notifications.
class Slider : public Component, public input::PointerHandler {
public:
    static void describe(Describer& d);

    SliderDirection direction = SliderDirection::LeftToRight;
    float min_value = 0;
    float max_value = 1;
    float value = 0;
    bool whole_numbers = false;
    bool interactable = true;
    Ref<SceneObject> fill_rect;
    Ref<SceneObject> handle_rect;
    std::vector<MethodBinding> onValueChanged;  // get the value when their arg is null
    std::vector<MethodBinding> onDragBegin;
    std::vector<MethodBinding> onDragEnd;

    void set_value(float v);
    void set_value_without_notify(float v);
    void set_min_value(float v);
    void set_max_value(float v);
    float get_value() const { return value; }
    // 0..1 along the slider's direction.
    float normalized_value() const;
    void set_normalized_value(float t);
    bool dragging() const { return owner_.has_value(); }

    // A scripted drag to v: drag begin, value change, drag end.
    void drag_to(float v);

    void pointer_down(const input::PointerEvent& e) override;
    void pointer_drag(const input::PointerEvent& e) override;
    void pointer_up(const input::PointerEvent& e) override;
    void pointer_cancel() override;
    void on_disable() override;

    // The rectangle the finger slides along, in screen pixels (last layout).
    GuiRect slide_area() const;

private:
    float clamp_value(float v) const;
    void set_from_pointer(const input::PointerEvent& e);
    void end_drag();
    std::optional<int> owner_;
};

}  // namespace engine::ui
