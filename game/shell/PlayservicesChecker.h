#pragma once
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace game {

// Once per app start: is the platform's store app installed? Ads and the
// rewarded offers stay away while "playServicesCheck" is 1.
class PlayservicesChecker : public engine::Component {
public:
    static void describe(engine::Describer& d);
    bool serviceavlbl = false;

    void awake() override;
    void start() override;
    bool IsAppInstalled(std::string_view bundleID);
};

}  // namespace game
