#include "game/helicopter/HeliThrottleInput.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/input/input_module.h"
#include "engine/ui/slider.h"

namespace game {

void HeliThrottleInput::describe(engine::Describer& d) {
    d.field("rate", &HeliThrottleInput::rate);
    d.field("raise_key", &HeliThrottleInput::raise_key);
    d.field("lower_key", &HeliThrottleInput::lower_key);
}

void HeliThrottleInput::update() {
    namespace in = engine::input;
    float push = in::pedal("Throttle") - in::pedal("Brake");
    if (in::key_held(raise_key)) push += 1;
    if (in::key_held(lower_key)) push -= 1;
    if (push == 0) return;
    auto* slider = get_component<engine::ui::Slider>();
    if (!slider || !slider->interactable) return;
    // Scaled time: a paused game keeps its throttle.
    slider->set_value(slider->value + push * rate * engine().time().delta);
}

VELMORA_COMPONENT(HeliThrottleInput)

}  // namespace game
