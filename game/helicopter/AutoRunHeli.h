#pragma once
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace game {

// Sits on the throttle slider and pushes it to 1 five seconds into the level.
class AutoRunHeli : public engine::Component {
public:
    static void describe(engine::Describer& d);

    void AutoRunHeliFun();

    void start() override;
    void on_disable() override;
};

}  // namespace game
