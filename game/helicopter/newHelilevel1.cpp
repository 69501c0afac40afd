/*
 * Rearranges the scene hierarchy as tagged objects enter this trigger, and offers Offcontrol() to
 * hide the flight HUD. The two tags are tested independently and lead to separate steps.
 */
#include "game/helicopter/newHelilevel1.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace game {

void newHelilevel1::describe(engine::Describer& d) {
    d.field("AnimHeli", &newHelilevel1::AnimHeli);
    d.field("RealHeli", &newHelilevel1::RealHeli);
    d.field("HeliCanvas", &newHelilevel1::HeliCanvas);
    d.field("Slider", &newHelilevel1::Slider);
    d.method("Offcontrol", &newHelilevel1::Offcontrol);
}

void newHelilevel1::on_trigger_enter(const engine::Collision& c) {
    if (!c.other) return;
    if (c.other->compare_tag("heliAccidentview")) {
        engine::SceneObject& real = *RealHeli;
        // The touching object is attached before the real helicopter is activated, so it is
        // already a child when that object comes alive.
        c.other->transform().set_parent(&real.transform(), true);
        real.set_active(true);
    }
    if (c.other->compare_tag("BackMan")) {
        engine::log_info("before touched");
        // A null parent detaches this object, leaving it at the top of the scene.
        transform().set_parent(nullptr, true);
        engine::log_info("helipad touched");
    }
}

void newHelilevel1::Offcontrol() {
    HeliCanvas->set_active(false);
    Slider->set_active(false);
}

VELMORA_COMPONENT(newHelilevel1)

}  // namespace game
