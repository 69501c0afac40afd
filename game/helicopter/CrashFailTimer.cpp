#include "game/helicopter/CrashFailTimer.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "game/helicopter/heliwingsCollider.h"

namespace game {

void CrashFailTimer::describe(engine::Describer& d) { d.field("strike", &CrashFailTimer::strike); }

void CrashFailTimer::update() {
    if (!strike) return;
    // While the rotor is shown again it counts for itself.
    if (strike->object().active_in_hierarchy() || !strike->enabled()) return;
    strike->update();
}

VELMORA_COMPONENT(CrashFailTimer)

}  // namespace game
