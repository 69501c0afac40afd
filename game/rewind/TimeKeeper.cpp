#include "game/rewind/TimeKeeper.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/rewind/SliderIndex.h"

namespace game {

void TimeKeeper::describe(engine::Describer& d) {
    d.field("indexVal", &TimeKeeper::indexVal);
    d.field("slider", &TimeKeeper::slider);
    d.method("Draging", &TimeKeeper::Draging);
}

TimeKeeper::TimeKeeper() {
    // Room for the whole record and the one frame appended before the oldest goes.
    positionVal.reserve(std::size_t(listLimit) + 1);
    rotationVal.reserve(std::size_t(listLimit) + 1);
    velocityVal.reserve(std::size_t(listLimit) + 1);
}

void TimeKeeper::start() { rb.reset(get_component<engine::physics::Rigidbody>()); }

void TimeKeeper::update() {
    // Whatever other components froze, this body moves freely.
    if (rb) rb->constraints = 0;
    if (!isRewinding) {
        positionVal.push_back(transform().position());
        rotationVal.push_back(transform().rotation());
        velocityVal.push_back(rb ? rb->velocity() : glm::vec3(0.0f));
        if (indexVal < listLimit) ++indexVal;
    }
    if (indexVal >= listLimit && !isRewinding) {
        positionVal.pop_front();
        rotationVal.pop_front();
        velocityVal.pop_front();
    }
}

void TimeKeeper::Draging() {
    indexVal = SliderIndex(slider->value);
    isRewinding = true;
    place();
}

void TimeKeeper::place() {
    if (indexVal <= 0) return;
    // A slider reaching past the record has no frame to show.
    const auto i = std::size_t(indexVal);
    if (i >= positionVal.size()) return;
    transform().set_position(positionVal[i]);
    transform().set_euler_angles(rotationVal[i]);
    if (rb) rb->set_velocity(velocityVal[i]);
}

VELMORA_COMPONENT(TimeKeeper)

}  // namespace game
