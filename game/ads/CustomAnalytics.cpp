/*
 * Turns an event name into the form that is sent, passes it to the analytics SDK and logs the
 * outcome, catching exceptions so game code can call it anywhere.
 */
#include "game/ads/CustomAnalytics.h"

#include <algorithm>
#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "platform/analytics_sdk/analytics_module.h"

namespace game {

void CustomAnalytics::describe(engine::Describer&) {}

void CustomAnalytics::eventMessage(std::string eventName) {
    // "Level 1 Start" becomes "Level_1_Start"; the parameter is a copy, so the caller's string is
    // unchanged.
    std::replace(eventName.begin(), eventName.end(), ' ', '_');
    try {
        auto* eng = engine::Engine::current_or_null();
        // Caught just below, so a missing engine ends as a log line.
        if (!eng) throw std::runtime_error("no analytics service is running");
        platform::analytics::analytics_of(*eng).log_event(eventName);
        engine::log_info("Analytics: " + eventName);
    } catch (const std::exception& e) {
        engine::log_info(std::string("Analytics: Error in Analytics: ") + e.what());
    } catch (...) {
        engine::log_info("Analytics: Error in Analytics: unknown failure");
    }
}

VELMORA_COMPONENT(CustomAnalytics)

}  // namespace game
