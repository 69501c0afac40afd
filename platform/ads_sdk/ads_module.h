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
class AdsModule : public engine::EngineModule {
public:
    explicit AdsModule(AdsConfig config = {});
    ~AdsModule() override;
    AdsRuntime& runtime() { return *runtime_; }
    void attach(engine::Engine& engine) override;
    void end_frame() override;
    void shutdown() override;

private:
    engine::Engine* engine_ = nullptr;
    std::unique_ptr<AdsRuntime> runtime_;
    std::unique_ptr<AdsOverlay> overlay_;
};

// The running engine's ads service (created with the defaults when the driver
// added none). Throws std::logic_error when no engine is running.
AdsRuntime& runtime();

}  // namespace platform::ads
