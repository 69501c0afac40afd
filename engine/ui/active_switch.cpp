/*
 * Registers the component and exposes its methods by name, so that bindings can call them.
 */
#include "engine/ui/active_switch.h"

namespace engine::ui {

void ActiveSwitch::describe(Describer& d) {
    d.method("Show", &ActiveSwitch::Show);
    d.method("Hide", &ActiveSwitch::Hide);
    d.method("Toggle", &ActiveSwitch::Toggle);
}

}  // namespace engine::ui

VELMORA_COMPONENT_NAMED(engine::ui::ActiveSwitch, "ActiveSwitch")
