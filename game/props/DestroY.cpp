/*
 * Three small timed behaviours: one destroys its object after a delay, one deactivates its object
 * a set time after each enable, and one moves and scales its object in a loop. The first two pass
 * invoke() the same method name that describe() registers, so a rename has to change both.
 */
#include "game/props/DestroY.h"

#include <glm/glm.hpp>

namespace game {

void DestroY::describe(engine::Describer& d) { d.method("OFF", &DestroY::OFF); }
void DestroY::start() { invoke("OFF", 4.0); }
void DestroY::OFF() { engine().destroy(object()); }

void autoOffObj::describe(engine::Describer& d) {
    d.field("delaytime", &autoOffObj::delaytime);
    d.method("HideObj", &autoOffObj::HideObj);
}
// The component's enable follows its object's activation.
void autoOffObj::on_enable() { invoke("HideObj", delaytime); }
void autoOffObj::HideObj() { object().set_active(false); }

void GreenParticles::describe(engine::Describer&) {}

void GreenParticles::update() {
    const float dt = engine().time().delta;
    auto& t = transform();
    t.translate(glm::vec3(0, 10.0f * dt, 0));
    const glm::vec3 target(3, 5, 3.5f);
    temp1 = t.local_scale();
    // Closes a share dt of the remaining gap: at dt 0.02 a y scale of 3 moves towards 5 by 0.04,
    // to 3.04. The clamp keeps a frame longer than a second from overshooting the target.
    for (int i = 0; i < 3; ++i) temp1[i] = temp1[i] + (target[i] - temp1[i]) * glm::clamp(dt, 0.0f, 1.0f);
    t.set_local_scale(temp1);
    if (t.local_position().y > 28.5f) {
        const glm::vec3 p = t.local_position();
        t.set_local_position({p.x, 0, p.z});
        t.set_local_scale({1, 3, 1.5f});
    }
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::DestroY, "DestroY")
VELMORA_COMPONENT_NAMED(game::autoOffObj, "autoOffObj")
VELMORA_COMPONENT_NAMED(game::GreenParticles, "GreenParticles")
