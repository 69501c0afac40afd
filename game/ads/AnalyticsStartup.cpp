#include "game/ads/AnalyticsStartup.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "platform/analytics_sdk/analytics_module.h"

namespace game {

void AnalyticsStartup::describe(engine::Describer&) {}

void AnalyticsStartup::start() {
    engine::log_error("NorvaneApp NorvaneInitial");
    engine::Engine* eng = &engine();
    // The check completes on the service's thread; its lines are written on the
    // main thread, at the start of a frame, so the log reads the same every run.
    platform::analytics::analytics_of(*eng).check_and_fix_dependencies_async(
        [eng](const platform::analytics::DependencyStatus& status) {
            if (status.available()) return;
            auto name = status.name;
            eng->post([name] {
                engine::log_error("NorvaneApp is Not to use");
                engine::log_error("Could not resolve all Norvane dependencies: " + name);
            });
        });
}

VELMORA_COMPONENT(AnalyticsStartup)

}  // namespace game
