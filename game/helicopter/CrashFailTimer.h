#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace game {

class heliwingsCollider;

// Rides on the wreck and keeps the rotor strike's fail countdown going: the
// rotor's own object is hidden with the helicopter, so its per-frame update
// no longer runs.
class CrashFailTimer : public engine::Component {
public:
    static void describe(engine::Describer& d);

    engine::Ref<heliwingsCollider> strike;

    void update() override;
};

}  // namespace game
