/*
 * Starts the busy spinner and, 5 s after start(), asks for the menu scene by its index in the
 * background.
 */
#include "game/shell/SplashScript.h"

#include "engine/core/scene_manager.h"
#include "engine/device/device_services.h"
#include "game/common/Catalogue.h"

namespace game {

// start() passes this same string to invoke(), so both must change together.
void SplashScript::describe(engine::Describer& d) { d.method("MenuLoadCall", &SplashScript::MenuLoadCall); }

void SplashScript::awake() { start_routine(Load()); }

engine::Routine SplashScript::Load() {
    engine::device().set_spinner_style(engine::SpinnerStyle::InversedSmall);
    engine::device().start_spinner();
    // The wait is what makes this body a coroutine.
    co_await engine::wait_seconds(0);
}

void SplashScript::start() {
    engine::device().start_spinner();
    invoke("MenuLoadCall", 5.0);
}

void SplashScript::MenuLoadCall() { engine().scenes().load_scene_async(catalogue::kMenuIndex); }

}  // namespace game

VELMORA_COMPONENT_NAMED(game::SplashScript, "SplashScript")
