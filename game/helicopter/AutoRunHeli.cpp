/*
 * Schedules one delayed call at start that sets the slider on the same object to 1, and cancels it
 * if the component is disabled first.
 */
#include "game/helicopter/AutoRunHeli.h"

#include "engine/core/reflection.h"
#include "engine/ui/slider.h"
#include "game/helicopter/require_component.h"

namespace game {

namespace {
constexpr double kDelay = 5;
}

// start passes this same name to invoke, so the two strings must stay alike.
void AutoRunHeli::describe(engine::Describer& d) { d.method("AutoRunHeliFun", &AutoRunHeli::AutoRunHeliFun); }

void AutoRunHeli::start() { invoke("AutoRunHeliFun", kDelay); }

void AutoRunHeli::on_disable() { cancel_invokes(); }

void AutoRunHeli::AutoRunHeliFun() { heli::require_component<engine::ui::Slider>(object()).set_value(1); }

VELMORA_COMPONENT(AutoRunHeli)

}  // namespace game
