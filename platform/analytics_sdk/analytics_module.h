#pragma once
#include <memory>

#include "engine/core/module.h"
#include "platform/analytics_sdk/analytics.h"

namespace engine {
class Engine;
}

namespace platform::analytics {

// Owns the analytics service for one engine. Dependency checks finish before
// the frame ends, so their results are handed to the main thread at a fixed
// point and a headless run logs the same lines in the same frames every time.
class AnalyticsModule : public engine::EngineModule {
public:
    explicit AnalyticsModule(AnalyticsConfig config = {});
    ~AnalyticsModule() override;
    Analytics& analytics() { return *analytics_; }
    void end_frame() override;
    void shutdown() override;

private:
    std::unique_ptr<Analytics> analytics_;
};

// The engine's analytics service, created in memory-only form when the driver
// added none.
Analytics& analytics_of(engine::Engine& engine);

}  // namespace platform::analytics
