#pragma once
#include "engine/core/component.h"

namespace engine {
class Describer;
}

namespace game {

// Asks the analytics SDK to check its dependencies when its scene starts and
// logs a failed check.
class AnalyticsStartup : public engine::Component {
public:
    static void describe(engine::Describer& d);
    void start() override;
};

}  // namespace game
