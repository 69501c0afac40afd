#pragma once
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace game {

// Moves the throttle slider on its object from a gamepad's triggers (right
// raises, left lowers) and from the keyboard (R raises, F lowers), so the
// helicopter can be flown without touching the screen. The mouse drags the
// slider itself.
class HeliThrottleInput : public engine::Component {
public:
    static void describe(engine::Describer& d);

    float rate = 0.8f;    // slider units per second at full deflection
    int raise_key = 114;  // R
    int lower_key = 102;  // F

    void update() override;
};

}  // namespace game
