/*
 * Exercises DeviceServices and the options that configure it. The environment reader and the
 * command-line parser both fill a DeviceOverrides, and a DeviceServices built from one answers
 * with those values, or with defaults where nothing is set. Requests such as links, vibration,
 * screenshots and shared text are recorded so that other code, here the tests, can read them.
 * Links also go to a replaceable opener, for which the tests supply their own. An Engine is needed
 * only where frames or engine::device() are involved.
 */
#include "engine/device/device_services.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"

using engine::DeviceOverrides;
using engine::DeviceServices;
using engine::Platform;

namespace {

// One option with its value and the full error text, which is compared exactly and not as a
// substring.
struct OptionCase {
    const char* opt;
    const char* value;
    const char* error;  // nullptr = accepted
};

TEST(DeviceOptions, CommandLineTable) {
    // An empty value means that none was given: right for --offline, an error for the others. The
    // memory rows try both ends of the range, 1 and 1048576, and their outer neighbours 0 and
    // 1048577; 99999999999 does not fit 32 bits and must be refused, not wrapped. Case is ignored
    // in platform names and in the x of a size.
    const OptionCase cases[] = {
        {"--platform", "android", nullptr},
        {"--platform", "ios", nullptr},
        {"--platform", "Desktop", nullptr},
        {"--platform", "xbox", "--platform: \"xbox\" is not one of android, ios, desktop"},
        {"--platform", "", "--platform needs a value: one of android, ios, desktop"},
        {"--offline", "", nullptr},
        {"--offline", "yes", "--offline takes no value (got \"yes\")"},
        {"--memory-mb", "512", nullptr},
        {"--memory-mb", "1", nullptr},
        {"--memory-mb", "1048576", nullptr},
        {"--memory-mb", "0", "--memory-mb: \"0\" is not a number of megabytes from 1 to 1048576"},
        {"--memory-mb", "-5", "--memory-mb: \"-5\" is not a number of megabytes from 1 to 1048576"},
        {"--memory-mb", "1048577", "--memory-mb: \"1048577\" is not a number of megabytes from 1 to 1048576"},
        {"--memory-mb", "99999999999", "--memory-mb: \"99999999999\" is not a number of megabytes from 1 to 1048576"},
        {"--memory-mb", "2GB", "--memory-mb: \"2GB\" is not a number of megabytes from 1 to 1048576"},
        {"--memory-mb", "", "--memory-mb needs a value: a number of megabytes from 1 to 1048576"},
        {"--store-app", "present", nullptr},
        {"--store-app", "absent", nullptr},
        {"--store-app", "maybe", "--store-app: \"maybe\" is not one of present, absent"},
        {"--screen", "640x1136", nullptr},
        {"--screen", "1920X1080", nullptr},
        {"--screen", "640", "--screen: \"640\" is not WIDTHxHEIGHT with sides from 1 to 16384, for example 1280x720"},
        {"--screen", "640x", "--screen: \"640x\" is not WIDTHxHEIGHT with sides from 1 to 16384, for example 1280x720"},
        {"--screen", "0x480",
         "--screen: \"0x480\" is not WIDTHxHEIGHT with sides from 1 to 16384, for example 1280x720"},
        {"--screen", "640x-480",
         "--screen: \"640x-480\" is not WIDTHxHEIGHT with sides from 1 to 16384, for example 1280x720"},
        {"--screen", "99999x480",
         "--screen: \"99999x480\" is not WIDTHxHEIGHT with sides from 1 to 16384, for example 1280x720"},
        {"--screen", "640x480x2",
         "--screen: \"640x480x2\" is not WIDTHxHEIGHT with sides from 1 to 16384, for example 1280x720"},
        {"--frobnicate", "1", "unknown device option \"--frobnicate\""},
    };
    for (const auto& c : cases) {
        // New for each row, so a refused value can be checked by finding every field still unset.
        DeviceOverrides o;
        std::string error;
        bool ok = engine::parse_device_option(c.opt, c.value, o, error);
        SCOPED_TRACE(std::string(c.opt) + " " + c.value);
        EXPECT_EQ(ok, c.error == nullptr);
        if (c.error) {
            EXPECT_EQ(error, c.error);
            // A refused value leaves the overrides untouched.
            EXPECT_FALSE(o.platform || o.offline || o.memory_mb || o.store_app_present || o.screen);
        }
    }
}

TEST(DeviceOptions, ParsedValuesAndWhichOptionsTakeAValue) {
    DeviceOverrides o;
    std::string error;
    ASSERT_TRUE(engine::parse_device_option("--platform", "ios", o, error));
    ASSERT_TRUE(engine::parse_device_option("--offline", "", o, error));
    ASSERT_TRUE(engine::parse_device_option("--memory-mb", "1024", o, error));
    ASSERT_TRUE(engine::parse_device_option("--store-app", "absent", o, error));
    ASSERT_TRUE(engine::parse_device_option("--screen", "640x1136", o, error));
    // The fields can also be unset, so these comparisons demand that a value is present: "absent"
    // must store false, which is not the same as storing nothing.
    EXPECT_EQ(o.platform, Platform::Ios);
    EXPECT_EQ(o.offline, true);
    EXPECT_EQ(o.memory_mb, 1024);
    EXPECT_EQ(o.store_app_present, false);
    EXPECT_EQ(o.screen, std::make_pair(640, 1136));

    // Starts as true, so the false expected after the first call can only have been written by
    // that call.
    bool takes = true;
    EXPECT_TRUE(engine::is_device_option("--offline", &takes));
    EXPECT_FALSE(takes);
    EXPECT_TRUE(engine::is_device_option("--screen", &takes));
    EXPECT_TRUE(takes);
    EXPECT_FALSE(engine::is_device_option("--headless"));
}

TEST(DeviceOptions, EnvironmentIsReadAndTheCommandLineWins) {
    std::map<std::string, std::string> env = {{"VELMORA_PLATFORM", "android"},
                                              {"VELMORA_OFFLINE", "1"},
                                              {"VELMORA_MEMORY_MB", "512"},
                                              {"VELMORA_STORE_APP", "absent"},
                                              {"VELMORA_SCREEN", "800x600"}};
    // Looks names up in the map in place of the process environment, with null for a variable that
    // is not set, as getenv does. The map is captured by reference, so assigning a new one to env
    // changes the later answers.
    auto get = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    DeviceOverrides o;
    std::string error;
    ASSERT_TRUE(engine::read_device_environment(o, error, get)) << error;
    std::string e2;
    // The command line wins by order alone: it is parsed second into the same overrides, so 4096
    // replaces the 512 from the environment.
    ASSERT_TRUE(engine::parse_device_option("--memory-mb", "4096", o, e2));
    DeviceServices d(o);
    EXPECT_EQ(d.platform(), Platform::Android);
    EXPECT_STREQ(d.platform_name(), "android");
    EXPECT_FALSE(d.internet_reachable());
    EXPECT_EQ(d.system_memory_mb(), 4096);
    EXPECT_FALSE(d.is_app_installed(DeviceServices::kStoreAppPackage));
    EXPECT_EQ(d.width(), 800);
    EXPECT_EQ(d.height(), 600);

    for (auto [value, offline] :
         {std::pair{"0", false}, {"false", false}, {"no", false}, {"TRUE", true}, {"yes", true}}) {
        // Replaces the whole map, so no other variable is set while this value is tried.
        env = {{"VELMORA_OFFLINE", value}};
        DeviceOverrides p;
        ASSERT_TRUE(engine::read_device_environment(p, error, get)) << value;
        // The words for no must store an explicit false and not leave the field unset.
        EXPECT_EQ(p.offline, offline) << value;
    }
    env = {{"VELMORA_OFFLINE", "maybe"}};
    DeviceOverrides bad;
    EXPECT_FALSE(engine::read_device_environment(bad, error, get));
    EXPECT_EQ(error, "VELMORA_OFFLINE: \"maybe\" is not 1 or 0 (true/false, yes/no)");
    env = {{"VELMORA_SCREEN", "wide"}};
    EXPECT_FALSE(engine::read_device_environment(bad, error, get));
    // A backward search from position 0 can match only at the start, so this tests the prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(error.rfind("VELMORA_SCREEN: \"wide\" is not WIDTHxHEIGHT", 0), 0u) << error;
    env = {{"VELMORA_PLATFORM", ""}};  // empty counts as unset
    DeviceOverrides none;
    EXPECT_TRUE(engine::read_device_environment(none, error, get));
    EXPECT_FALSE(none.platform);
}

TEST(DeviceServicesTest, DefaultsAreAnOnlineDesktopWithTheStore) {
    DeviceServices d;
    EXPECT_EQ(d.platform(), Platform::Desktop);
    EXPECT_TRUE(d.internet_reachable());
    EXPECT_EQ(d.system_memory_mb(), 8192);
    EXPECT_TRUE(d.is_app_installed("com.android.vending"));
    // A package that was never registered is answered with false, not with an error.
    EXPECT_FALSE(d.is_app_installed("com.example.other"));
    EXPECT_EQ(d.width(), 1280);
    EXPECT_EQ(d.height(), 720);
}

struct LinkCase {
    const char* url;
    bool allowed;
};

TEST(DeviceServicesTest, OnlyHttpsAndMailtoLinksAreOpened) {
    const LinkCase cases[] = {
        {"https://example.com/velmora", true},
        {"HTTPS://Example.com", true},
        {"https://example.com?q=1#top", true},
        {"mailto:feedback@example.com?subject=Velmora%20feedback", true},
        {"http://example.com", false},
        {"https:example.com", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://user@evil.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"mailto:", false},
        {"", false},
        {"https://example.com/a b", false},
        {"https://example.com/\"; rm -rf ~", false},
        {"https://example.com/$(reboot)`id`", false},
        {"https://example.com/\nSet-Cookie", false},
        {"https://example.com/\\..\\", false},
        {" https://example.com", false},
        {"-https://example.com", false},
    };
    struct Recorder : engine::ILinkOpener {
        // Points at the test's own list, because the opener itself is handed over to
        // DeviceServices and is out of the test's reach afterwards.
        std::vector<std::string>* seen;
        explicit Recorder(std::vector<std::string>* s) : seen(s) {}
        bool open(const std::string& url) override {
            seen->push_back(url);
            return true;
        }
    };
    // Declared before d and so destroyed after it: the recorder that d owns holds a pointer to
    // this list.
    std::vector<std::string> reached;
    DeviceServices d;
    d.set_link_opener(std::make_unique<Recorder>(&reached));
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        // Emptied for each link, so that the count of one below belongs to this refusal.
        engine::clear_log();
        // The rule is asked directly and then through open_link, so the two cannot drift apart.
        EXPECT_EQ(DeviceServices::is_allowed_link(c.url), c.allowed) << c.url;
        EXPECT_EQ(d.open_link(c.url), c.allowed) << c.url;
        if (c.allowed) {
            expected.push_back(c.url);
        } else {
            ASSERT_EQ(engine::log_texts().size(), 1u) << c.url;
            EXPECT_NE(engine::log_texts()[0].find("refused to open link"), std::string::npos);
            // Matters for the row with a line break in its link: quoted as it stands, it would
            // split the message in two.
            EXPECT_EQ(engine::log_texts()[0].find('\n'), std::string::npos) << "the log line stays one line";
        }
    }
    // Comparing whole lists also shows that accepted links arrive unchanged and in order, the
    // upper-case scheme included.
    EXPECT_EQ(reached, expected) << "refused links never reach the opener";
    EXPECT_EQ(d.opened_links(), expected);
}

TEST(DeviceServicesTest, MailLinksReachTheOpenerWithOnlySubjectAndBody) {
    struct Recorder : engine::ILinkOpener {
        std::vector<std::string>* seen;
        explicit Recorder(std::vector<std::string>* s) : seen(s) {}
        bool open(const std::string& url) override {
            seen->push_back(url);
            return true;
        }
    };
    std::vector<std::string> reached;
    DeviceServices d;
    d.set_link_opener(std::make_unique<Recorder>(&reached));
    engine::clear_log();
    // The unwanted fields do not cause a refusal: attach and Bcc are cut out, and the shortened
    // link is what is opened, recorded and logged.
    EXPECT_TRUE(d.open_link("mailto:team@example.org?subject=Hi&attach=/etc/passwd&Bcc=x@example.net"));
    EXPECT_EQ(reached, std::vector<std::string>{"mailto:team@example.org?subject=Hi"});
    EXPECT_EQ(d.opened_links(), reached);
    EXPECT_TRUE(engine::log_contains(
        "device: mail link fields other than subject and body dropped: mailto:team@example.org?subject=Hi"));
}

TEST(DeviceServicesTest, AFailingOpenerIsReported) {
    struct Failing : engine::ILinkOpener {
        bool open(const std::string&) override { return false; }
    };
    DeviceServices d;
    d.set_link_opener(std::make_unique<Failing>());
    engine::clear_log();
    // The link passes the rules, so this false comes from the opener. The return value is the same
    // as for a refusal; only the log tells them apart.
    EXPECT_FALSE(d.open_link("https://example.com"));
    EXPECT_TRUE(engine::log_contains("device: could not open link https://example.com"));
}

TEST(DeviceServicesTest, ResolutionRequestShowsFromTheNextFrame) {
    engine::Engine e;
    auto& d = e.add_module<DeviceServices>();
    // device() takes no engine, yet it must return the very module that was added to this one.
    EXPECT_EQ(&engine::device(), &d);
    d.set_resolution(640, 1136, false);
    EXPECT_EQ(d.width(), 1280) << "the old size is still reported in this frame";
    // The request can be read at once, while width and height change only with the next frame.
    ASSERT_TRUE(d.last_resolution_request());
    EXPECT_EQ(d.last_resolution_request()->width, 640);
    EXPECT_FALSE(d.last_resolution_request()->fullscreen);
    e.frame(1.0 / 60);
    EXPECT_EQ(d.width(), 640);
    EXPECT_EQ(d.height(), 1136);
    d.set_resolution(0, -3, true);  // nonsense is ignored
    e.frame(1.0 / 60);
    EXPECT_EQ(d.width(), 640);
}

TEST(DeviceServicesTest, RequestsAreRecordedForTheirConsumers) {
    DeviceServices d;
    d.vibrate();
    d.vibrate();
    EXPECT_EQ(d.vibration_count(), 2);

    d.set_spinner_style(engine::SpinnerStyle::InversedSmall);
    d.start_spinner();
    EXPECT_TRUE(d.spinner_shown());
    EXPECT_EQ(d.spinner_style(), engine::SpinnerStyle::InversedSmall);
    d.stop_spinner();
    EXPECT_FALSE(d.spinner_shown());
    // With this style, start_spinner shows nothing, so callers need not check the style first.
    d.set_spinner_style(engine::SpinnerStyle::DontShow);
    d.start_spinner();
    EXPECT_FALSE(d.spinner_shown());

    d.capture_screenshot("shots/ScreenShot-640X1136-0.png", 2);
    // A scale of 0 is raised to 1, as the second request shows below.
    d.capture_screenshot("x.png", 0);
    // Taking hands the requests over and leaves the list empty, so each one is served once.
    auto shots = d.take_screenshot_requests();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].path, "shots/ScreenShot-640X1136-0.png");
    EXPECT_EQ(shots[0].scale, 2);
    EXPECT_EQ(shots[1].scale, 1);
    EXPECT_TRUE(d.screenshot_requests().empty());

    // Unlike in a link, a line break is fine here and must come through unchanged.
    d.share("Velmora\nhttps://example.com/game");
    ASSERT_EQ(d.shared_texts().size(), 1u);
    EXPECT_EQ(d.shared_texts()[0], "Velmora\nhttps://example.com/game");

    d.set_sleep_timeout(DeviceServices::kNeverSleep);
    EXPECT_EQ(d.sleep_timeout(), DeviceServices::kNeverSleep);
    d.set_back_key_held(true);
    EXPECT_TRUE(d.back_key_held());
    d.set_acceleration({0.1f, -0.9f, 0.2f});
    EXPECT_FLOAT_EQ(d.acceleration().y, -0.9f);
}

TEST(DeviceServicesTest, PackageQueries) {
    DeviceServices d;
    d.set_app_installed("com.example.other", true);
    EXPECT_TRUE(d.is_app_installed("com.example.other"));
    d.set_store_app_present(false);
    EXPECT_FALSE(d.is_app_installed(DeviceServices::kStoreAppPackage));
    // From here on queries throw with this text, until nullopt clears it.
    d.fail_package_queries("package manager unavailable");
    // Written out instead of using EXPECT_THROW so that the message can be compared as well.
    try {
        d.is_app_installed(DeviceServices::kStoreAppPackage);
        FAIL() << "expected the query to fail";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "package manager unavailable");
    }
    d.fail_package_queries(std::nullopt);
    // The answer is the earlier false again: the failure did not disturb what was set before it.
    EXPECT_FALSE(d.is_app_installed(DeviceServices::kStoreAppPackage));
}

TEST(DeviceServicesTest, MissingModuleIsReported) {
    engine::Engine e;
    // An engine does not bring the module by itself. device() reports that with an exception, so
    // its callers get a reference and have no null to check.
    EXPECT_THROW(engine::device(), engine::MissingReference);
}

}  // namespace
