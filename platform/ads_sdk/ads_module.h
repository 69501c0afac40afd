#pragma once
#include <memory>

#include "engine/core/module.h"
#include "platform/ads_sdk/ads_runtime.h"

namespace engine {
class Engine;
}

namespace platform::ads {

class AdsOverlay;

// Drives the ads service from the engine's frame: the SDK clock follows the
// unscaled frame time, and the frame waits at its end until the SDK thread has
// delivered what fell due, so events reach the game at the start of the next
// frame, every run alike.
//
// A full-screen ad takes the app out of the player's sight, as a phone's ad
// activity does: while one is up the app is held (time scale 0, sound held,
// the app told it went to the background) and whatever the game asks of the
// time scale meanwhile is kept for when the ad closes. Then the kept scale is
// put back and the app told it is in front again, so a screen that keeps the
// game frozen has the last word.
class AdsModule : public engine::EngineModule {
public:
    explicit AdsModule(AdsConfig config = {});
    ~AdsModule() override;
    AdsRuntime& runtime() { return *runtime_; }
    bool holding() const { return holding_; }
    void attach(engine::Engine& engine) override;
    void end_frame() override;
    void shutdown() override;

private:
    void hold_under_ads();

    engine::Engine* engine_ = nullptr;
    bool holding_ = false;
    float kept_scale_ = 1;
    std::unique_ptr<AdsRuntime> runtime_;
    std::unique_ptr<AdsOverlay> overlay_;
};

// The running engine's ads service (created with the defaults when the driver
// added none). Throws std::logic_error when no engine is running.
AdsRuntime& runtime();

}  // namespace platform::ads
