#pragma once
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace game {

class patientIN;

// The pickup zone: relays each "Player" collider coming and going to its sequence.
class isPARKED : public engine::Component {
public:
    static void describe(engine::Describer& d);
    engine::Ref<patientIN> patObj;
    void on_trigger_enter(const engine::Collision& other) override;
    void on_trigger_exit(const engine::Collision& other) override;
};

}  // namespace game
