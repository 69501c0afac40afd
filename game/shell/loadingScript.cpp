/*
 * Moves a slider up by elapsed time while a separate 2 s timer, set on the first start only,
 * resets it and switches the object off.
 */
#include "game/shell/loadingScript.h"

namespace game {

void loadingScript::describe(engine::Describer& d) {
    d.field("handler", &loadingScript::handler).require();
    d.method("loading", &loadingScript::loading);
}

void loadingScript::on_enable() { SlidervalueStart = true; }

void loadingScript::start() {
    if (started_once_) return;
    started_once_ = true;
    engine().set_time_scale(1);
    invoke("loading", 2.0);
}

void loadingScript::update() {
    if (!SlidervalueStart) return;
    if (Value < 0.93f) {
        // The bar shows the previous frame's value.
        handler->set_value(Value);
        // At 0.2 a second 0.93 takes about 4.65 s, so on the first showing the timer comes first,
        // near 0.4.
        Value += engine().time().delta * 0.2f;
    } else {
        SlidervalueStart = false;
        handler->set_value(0);
        Value = 0;
    }
}

void loadingScript::loading() {
    handler->set_value(0);
    Value = 0;
    object().set_active(false);
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::loadingScript, "loadingScript")
