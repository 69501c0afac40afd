#pragma once
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine::anim {
class Animator;
}

namespace game {

class patientIN;

// Where the walking paramedic reaches the patient: boarding starts and he sits.
class OnTEnter : public engine::Component {
public:
    static void describe(engine::Describer& d);
    engine::Ref<patientIN> patOBJ;
    engine::Ref<engine::anim::Animator> backman;
    void on_trigger_enter(const engine::Collision& other) override;
};

}  // namespace game
