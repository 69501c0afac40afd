// What the game lets out of the process: links only to the targets the
// designers configured (https: and mailto: alone), never a shell, and no ad
// or analytics identifier in the log.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/device/device_services.h"
#include "engine/ui/button.h"
#include "game/ads/AdsCallerManager.h"
#include "game/level/LevelServices.h"
#include "game/shell/MainMenu.h"
#include "platform/analytics_sdk/analytics_module.h"
#include "tests/reliability/game_run.h"

namespace {

using nlohmann::json;

json shipped_config() {
    std::ifstream in(reliability::content_dir() / "config.json");
    return json::parse(in);
}

class QuietLog : public ::testing::Test {
protected:
    void SetUp() override {
        engine::set_log_echo(false);
        engine::clear_log();
    }
    void TearDown() override {
        engine::clear_log();
        engine::set_log_echo(true);
    }
};

using OutsideLinks = QuietLog;

// Every button of the menu, on every screen, pressed once: what opens is
// exactly the configured targets, each one allowed.
TEST_F(OutsideLinks, EveryMenuButtonOpensOnlyConfiguredTargets) {
    const json links = shipped_config().at("links");
    reliability::TempDataDir data;
    std::string error;
    auto e = reliability::make_game(data.path(), error);
    ASSERT_TRUE(e) << error;
    ASSERT_TRUE(reliability::enter_scene(*e, "Menu", error)) << error;
    e->frame(1.0 / 60);
    auto* device = e->module<engine::DeviceServices>();
    ASSERT_NE(device, nullptr);

    std::vector<engine::ui::Button*> buttons;
    for (auto* c : e->components())
        if (auto* b = dynamic_cast<engine::ui::Button*>(c)) buttons.push_back(b);
    ASSERT_FALSE(buttons.empty());
    // No frame runs between the presses, so a level button only requests its
    // scene and every other button stays reachable.
    for (auto* b : buttons) b->click();

    const std::string mail = "mailto:" + links.at("feedback_mail").get<std::string>() + "?";
    const std::set<std::string> expected = {links.at("more_games"), links.at("facebook"), links.at("instagram"),
                                            links.at("twitter"), links.at("privacy_policy")};
    std::set<std::string> opened_https;
    int mails = 0;
    for (const auto& url : device->opened_links()) {
        EXPECT_TRUE(engine::DeviceServices::is_allowed_link(url)) << url;
        if (url.rfind(mail, 0) == 0)
            ++mails;
        else
            opened_https.insert(url);
    }
    EXPECT_EQ(opened_https, expected);
    EXPECT_EQ(mails, 1);
    for (const auto& url : opened_https) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

TEST_F(OutsideLinks, RatePromptOpensTheConfiguredStorePage) {
    reliability::TempDataDir data;
    std::string error;
    auto e = reliability::make_game(data.path(), error);
    ASSERT_TRUE(e) << error;
    game::level_services::open_store_page();
    auto* device = e->module<engine::DeviceServices>();
    ASSERT_EQ(device->opened_links().size(), 1u);
    EXPECT_EQ(device->opened_links()[0], shipped_config().at("links").at("store_page").get<std::string>());
}

// A content folder whose settings hold hostile link values: nothing opens,
// the refusal is logged, the game goes on.
TEST_F(OutsideLinks, HostileLinkSettingsOpenNothing) {
    const char* hostile[] = {
        "http://games.example.com/plain-http",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "data:text/html,<script>alert(1)</script>",
        "intent://scan/#Intent;scheme=zxing;end",
        "https://user@evil.example.com/",
        "https://games.example.com/a b",
        "https://games.example.com/\n--help",
        " https://games.example.com/leading-space",
        "https://",
        "xdg-open https://games.example.com",
        "https://games.example.com/\"$(reboot)\"",
    };
    for (const char* value : hostile) {
        SCOPED_TRACE(value);
        reliability::TempDataDir content;  // the settings are read once per content folder
        json cfg = {{"links",
                     {{"more_games", value},
                      {"facebook", value},
                      {"instagram", value},
                      {"twitter", value},
                      {"privacy_policy", value},
                      {"store_page", value},
                      {"feedback_mail", std::string(value) + "\r\nBcc: everyone@example.com"},
                      {"feedback_body", "hi"}}}};
        std::ofstream(content.path() / "config.json") << cfg.dump();

        engine::EngineConfig ec;
        ec.content_dir = content.path();
        engine::Engine e(ec);
        auto& device = e.add_module<engine::DeviceServices>();
        auto& menu = e.create_object("Menu").add_component<game::MainMenu>();
        for (auto handler : {&game::MainMenu::MoreB, &game::MainMenu::Face, &game::MainMenu::Insta,
                             &game::MainMenu::Twitter, &game::MainMenu::Privacypolicy, &game::MainMenu::Gmail})
            (menu.*handler)();
        game::level_services::open_store_page();
        EXPECT_TRUE(device.opened_links().empty()) << device.opened_links().front();
        int refusals = 0;
        for (auto& line : engine::log_texts()) refusals += line.find("refused") != std::string::npos;
        EXPECT_EQ(refusals, 7);
        engine::clear_log();
    }
}

void collect_strings(const json& j, std::set<std::string>& out) {
    if (j.is_string() && !j.get<std::string>().empty()) out.insert(j.get<std::string>());
    if (j.is_structured())
        for (const auto& v : j) collect_strings(v, out);
}

class NoIdentifiersInTheLog : public QuietLog, public ::testing::WithParamInterface<std::string> {};

// The splash, then the menu played at random: no ad unit, ad app or
// analytics session identifier may reach the log on any platform.
TEST_P(NoIdentifiersInTheLog, SplashAndMenuRun) {
    std::set<std::string> ids;
    collect_strings(shipped_config().at("ads"), ids);
    ASSERT_FALSE(ids.empty());

    reliability::TempDataDir data;
    std::string error;
    auto e = reliability::make_game(data.path(), error, {{"--platform", GetParam()}});
    ASSERT_TRUE(e) << error;
    ids.insert(platform::analytics::analytics_of(*e).session_id());
    ASSERT_TRUE(reliability::enter_scene(*e, "Splash", error)) << error;
    for (double now = 0; now < 5.5; now += 1.0 / 60) e->frame(1.0 / 60);
    // The menu is parsed on a worker thread, which runs on the wall clock.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (e->scenes().active_name() != "Menu" && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        e->frame(1.0 / 60);
    }
    ASSERT_EQ(e->scenes().active_name(), "Menu") << "the splash did not hand over to the menu";
    auto monkey = app::make_bot("monkey-seeded");
    ASSERT_TRUE(monkey);
    for (double t = 0; t < 9.0; t += 1.0 / 60) {
        monkey->step(*e, t);
        e->frame(1.0 / 60);
    }
    // And whatever the ad manager ended up holding at run time.
    if (auto* ads = game::AdsCallerManager::_instance.get()) {
        for (auto* id : {&ads->AdsAppId, &ads->AdsBannerAdId, &ads->AdsIntestritialAdId, &ads->RewardedAdsAdID,
                         &ads->SecondNetworkAdId})
            if (!id->empty()) ids.insert(*id);
    }
    e.reset();  // shutdown lines count too

    const auto lines = engine::log_texts();
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines)
        for (const auto& id : ids) EXPECT_EQ(line.find(id), std::string::npos) << "\"" << id << "\" in: " << line;
}

INSTANTIATE_TEST_SUITE_P(EveryPlatform, NoIdentifiersInTheLog, ::testing::Values("desktop", "android", "ios"));

// The source check that no code of ours starts a shell or a process: fed
// small trees, it must flag the real calls and let look-alikes pass.
TEST(NoShellCheck, FlagsProcessCallsAndLetsLookAlikesPass) {
    struct Case {
        const char* code;
        bool flagged;
    };
    const Case cases[] = {
        {"int f() { return std::system(\"ls\"); }", true},
        {"int f() { return system (\"ls\"); }", true},
        {"FILE* f = popen(cmd, \"r\");", true},
        {"void f() { execvp(argv[0], argv); }", true},
        {"void f() { execl(\"/usr/bin/x\", \"x\", nullptr); }", true},
        {"pid_t p = fork();", true},
        {"posix_spawn(&pid, path, nullptr, nullptr, argv, env);", true},
        {"const char* sh = \"/bin/sh\";", true},
        {"const char* sh = \"/bin/bash\";", true},
        {"// std::system(\"ls\") would be wrong here", false},
        {"/* popen(\n   spread over lines */ int x;", false},
        {"int mb = device.system_memory_mb();", false},
        {"std::filesystem::path p(\"a\");", false},
        {"int x = 1;  // then popen(x)", false},
        {"auto u = \"https://example.com/\"; int y = system(u);", true},
        {"void file_system(int); void g() { file_system(1); }", false},
        {"x.fork(); y->system(1);", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        reliability::TempDataDir root;
        std::filesystem::create_directories(root.path() / "game");
        std::ofstream(root.path() / "game" / "probe.cpp") << c.code << "\n";
        const std::string cmd =
            "bash " VELMORA_SOURCE_DIR "/tools/check_no_shell.sh " + root.path().string() + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_NE(status, -1);
        EXPECT_EQ(WEXITSTATUS(status), c.flagged ? 1 : 0);
    }
}

TEST(NoShellCheck, OurTreeIsClean) {
    const std::string cmd = "bash " VELMORA_SOURCE_DIR "/tools/check_no_shell.sh " VELMORA_SOURCE_DIR " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
}

}  // namespace
