#include "platform/analytics_sdk/analytics_module.h"

#include "engine/core/engine.h"

namespace platform::analytics {

AnalyticsModule::AnalyticsModule(AnalyticsConfig config) : analytics_(std::make_unique<Analytics>(std::move(config))) {}

AnalyticsModule::~AnalyticsModule() = default;

void AnalyticsModule::end_frame() { analytics_->wait_for_checks(); }

void AnalyticsModule::shutdown() {
    analytics_->wait_for_checks();
    analytics_->flush();
}

Analytics& analytics_of(engine::Engine& engine) {
    if (auto* m = engine.module<AnalyticsModule>()) return m->analytics();
    return engine.add_module<AnalyticsModule>().analytics();
}

}  // namespace platform::analytics
