/*
 * Sends events through the static CustomAnalytics call and checks both the log and the service's
 * own record of sent events. The call takes no engine, so it has to find the running one, and each
 * test builds its engine first. Failures come from the module's configuration: one setting breaks
 * sending, another the dependency check made by AnalyticsStartup.
 */
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "game/ads/AnalyticsStartup.h"
#include "game/ads/CustomAnalytics.h"

using ads_test::AdsWorld;
using game::CustomAnalytics;

namespace {

// Returns whole log entries rather than texts, so the callers can check the level as well.
std::vector<engine::LogLine> lines_starting(const std::string& prefix) {
    std::vector<engine::LogLine> out;
    for (auto& l : engine::log_lines())
        if (l.text.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

}  // namespace

TEST(CustomAnalytics, SendsTheEventAndLogsIt) {
    AdsWorld w;
    CustomAnalytics::eventMessage("start_career1");
    CustomAnalytics::eventMessage("clear Challenge 1 _overall");
    auto lines = lines_starting("Analytics: ");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Analytics: start_career1");
    // Each space becomes an underscore and existing ones stay, so the space and underscore before
    // overall give two in a row.
    EXPECT_EQ(lines[1].text, "Analytics: clear_Challenge_1__overall");
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    auto sent = w.analytics->analytics().sent_events();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].name, "clear_Challenge_1__overall");
}

TEST(CustomAnalytics, AFailingServiceIsLoggedAndNeverReachesTheCaller) {
    platform::analytics::AnalyticsConfig cfg;
    cfg.fail_sending = true;
    AdsWorld w(ads_test::fast_ads(), cfg);
    EXPECT_NO_THROW(CustomAnalytics::eventMessage("fail_career3_overall"));
    EXPECT_NO_THROW(CustomAnalytics::eventMessage(""));
    auto lines = lines_starting("Analytics: ");
    ASSERT_EQ(lines.size(), 2u);
    // The failure takes the place of the event's own line and is logged as Info, so a check of
    // error lines doesn't see it.
    EXPECT_EQ(lines[0].text, "Analytics: Error in Analytics: the analytics service is unreachable");
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    EXPECT_TRUE(w.analytics->analytics().sent_events().empty());
}

TEST(CustomAnalytics, AnEngineWithoutAnAnalyticsModuleGetsAnInMemoryOne) {
    engine::Engine e(ads_test::content_config());
    engine::clear_log();
    CustomAnalytics::eventMessage("next_career2");
    EXPECT_TRUE(engine::log_contains("Analytics: next_career2"));
}

TEST(AnalyticsStartup, LogsTheStartAndAFailedDependencyCheck) {
    struct Case {
        const char* failure;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {"NorvaneApp NorvaneInitial"}},
        {"UnavailableMissing",
         {"NorvaneApp NorvaneInitial", "NorvaneApp is Not to use",
          "Could not resolve all Norvane dependencies: UnavailableMissing"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        platform::analytics::AnalyticsConfig cfg;
        cfg.dependency_failure = c.failure;
        AdsWorld w(ads_test::fast_ads(), cfg);
        w.engine.create_object("Splash").add_component<game::AnalyticsStartup>();
        w.frames();
        // Events may be sent while the check runs.
        CustomAnalytics::eventMessage("start_career1");
        w.frames(2);
        // The start line is logged as an error too, which is why both cases expect it; the event's
        // line is Info and stays out of this list.
        std::vector<std::string> errors;
        for (auto& l : engine::log_lines())
            if (l.level == engine::LogLevel::Error) errors.push_back(l.text);
        EXPECT_EQ(errors, c.expected);
        EXPECT_TRUE(engine::log_contains("Analytics: start_career1"));
    }
}
