#pragma once
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace game {

class finalParkingCode;

// A hospital bay's zone: the ambulance standing in it starts the bay's clock.
class OnT2 : public engine::Component {
public:
    static void describe(engine::Describer& d);
    engine::Ref<finalParkingCode> patOBJ;
    void on_trigger_enter(const engine::Collision& other) override;
    void on_trigger_exit(const engine::Collision& other) override;
};

}  // namespace game
