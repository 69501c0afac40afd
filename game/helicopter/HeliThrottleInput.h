#pragma once
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace game {

// Moves the throttle slider on its object from a gamepad's triggers (right
// raises, left lowers) and from the keyboard (R raises, F lowers), so the
// helicopter can be flown without touching the screen. The mouse drags the
// slider itself. A copy of the on-screen controls is wired up at wake-up
// (slider handle and fill, stick knob) when the scene left that open, since
// a prefab cannot name its own children by a scene path.
class HeliThrottleInput : public engine::Component {
public:
    static void describe(engine::Describer& d);

    float rate = 0.8f;    // slider units per second at full deflection
    int raise_key = 114;  // R
    int lower_key = 102;  // F

    void awake() override;
    void update() override;
};

}  // namespace game
