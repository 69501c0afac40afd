#include "game/level/TimerScript.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/level/GamePlayUI.h"
#include "game/level/LevelServices.h"

namespace game {

namespace {
constexpr float kDelaySeconds = 2;
}

void TimerScript::describe(engine::Describer&) {}

void TimerScript::update() {
    Timer += engine().time().delta;
    if (!(Timer > kDelaySeconds)) return;
    if (auto* level = level_services::find_level_controller(engine())) level->GameOver();
    // Disabled even without a level controller, so it fires once, not every frame.
    set_enabled(false);
}

VELMORA_COMPONENT(TimerScript)

}  // namespace game
