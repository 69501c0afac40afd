/*
 * Sums triggers and keys into one push and moves the slider on the same object by it each frame;
 * HelicopterController reads that slider as its throttle.
 */
#include "game/helicopter/HeliThrottleInput.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/input/input_module.h"
#include "engine/input/touch_stick.h"
#include "engine/ui/slider.h"

namespace game {

void HeliThrottleInput::describe(engine::Describer& d) {
    d.field("rate", &HeliThrottleInput::rate);
    d.field("raise_key", &HeliThrottleInput::raise_key);
    d.field("lower_key", &HeliThrottleInput::lower_key);
}

namespace {
// Fills an empty reference only, so links made in the scene win; a path that is not found leaves
// it empty.
void wire(engine::Ref<engine::SceneObject>& ref, engine::Transform& from, std::string_view path) {
    if (ref) return;
    if (auto* t = from.find_child(path)) ref.reset(&t->object());
}
}  // namespace

void HeliThrottleInput::awake() {
    if (auto* slider = get_component<engine::ui::Slider>()) {
        wire(slider->handle_rect, transform(), "Track/Handle");
        wire(slider->fill_rect, transform(), "Track/Fill");
    }
    if (auto* stick = transform().find_child("FlightButtons/Stick"))
        if (auto* touch = stick->object().get_component<engine::input::TouchStick>()) wire(touch->knob, *stick, "Knob");
}

void HeliThrottleInput::update() {
    namespace in = engine::input;
    // Inputs add up and opposite ones cancel. R alone for half a second adds 1 * 0.8 * 0.5 = 0.4
    // to the slider; R together with a full right trigger moves it twice as fast.
    float push = in::pedal("Throttle") - in::pedal("Brake");
    if (in::key_held(raise_key)) push += 1;
    if (in::key_held(lower_key)) push -= 1;
    if (push == 0) return;
    auto* slider = get_component<engine::ui::Slider>();
    // A slider that is locked against dragging is locked for keys and triggers too.
    if (!slider || !slider->interactable) return;
    // Scaled time: a paused game keeps its throttle.
    slider->set_value(slider->value + push * rate * engine().time().delta);
}

VELMORA_COMPONENT(HeliThrottleInput)

}  // namespace game
