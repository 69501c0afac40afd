/*
 * Runs an AdsCallerManager inside a headless AdsWorld and checks it from outside, through saved
 * integers, the items the ad SDK would draw, its list of requests and the log. A test asks for an
 * ad by writing 1 to a key and running a frame; the manager's update then clears the key and shows
 * a loaded ad, or leaves an interstitial key raised while a gate is closed. Rewarded requests are
 * answered in the key RewardWacthed, with 1 for a video watched to the end and 2 when offline.
 * Device, store and network state that matters at start-up must be set before the manager is
 * added.
 */
#include "game/ads/AdsCallerManager.h"

#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/core/scene_manager.h"

using ads_test::AdsWorld;
using game::AdsCallerManager;
namespace ads = platform::ads;

namespace {

// The object is active when the component is added, so the manager's first setup has already run
// on return, before any frame; Instance() and the outcome reset can be checked at once.
AdsCallerManager& add_manager(AdsWorld& w, const char* name = "AdsManager") {
    return w.engine.create_object(name).add_component<AdsCallerManager>();
}

// A started manager whose banner, interstitial and video have loaded.
AdsCallerManager& ready_manager(AdsWorld& w) {
    auto& m = add_manager(w);
    // The waits use EXPECT because ASSERT needs a void function. Their order doesn't matter, as
    // log_contains also finds a line logged during a previous wait.
    EXPECT_TRUE(w.frames_until("HandleRewardBasedVideoLoaded event received"));
    EXPECT_TRUE(w.frames_until("HandleInterstitialLoaded event received"));
    EXPECT_TRUE(w.frames_until("HandleAdLoaded event received"));
    w.frames();
    return m;
}

// Listed in the order the manager serves them, which the rows expected in the priority test depend
// on.
const char* const kInterstitialFlags[] = {"LoadAdCallDB", "PauseAdCallDB", "LvlCompleteAdCallDB", "LvlFailedAdCallDB"};

}  // namespace

TEST(AdsCallerManager, TakesTheIdentifiersOfTheRunningPlatform) {
    struct Case {
        engine::Platform platform;
        const char* scene_android_app;  // "" : left to the settings file
        const char *app, *banner, *interstitial, *rewarded;
    };
    const Case cases[] = {
        {engine::Platform::Android, "", "velmora-android-app", "velmora-android-banner-top",
         "velmora-android-interstitial", "velmora-android-rewarded"},
        {engine::Platform::Android, "scene-app", "scene-app", "velmora-android-banner-top",
         "velmora-android-interstitial", "velmora-android-rewarded"},
        {engine::Platform::Ios, "", "velmora-ios-app", "velmora-ios-banner-top", "velmora-ios-interstitial",
         "velmora-ios-rewarded"},
        {engine::Platform::Desktop, "", "velmora-desktop-app", "velmora-desktop-banner-top",
         "velmora-desktop-interstitial", "velmora-desktop-rewarded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::platform_name(c.platform) + std::string(" ") + c.scene_android_app);
        AdsWorld w;
        w.device->set_platform(c.platform);
        auto& o = w.engine.create_object("AdsManager");
        // Adding the component to an inactive object leaves time to set the scene's value before
        // the manager wakes. Activating the object then chooses the identifiers, with no frame
        // needed. In the second Android case scene-app replaces only the app identifier; the three
        // ad units still come from the settings.
        o.set_active(false);
        auto& m = o.add_component<AdsCallerManager>();
        m.Android_AdsAppId = c.scene_android_app;
        o.set_active(true);
        EXPECT_EQ(m.AdsAppId, c.app);
        EXPECT_EQ(m.AdsBannerAdId, c.banner);
        EXPECT_EQ(m.AdsIntestritialAdId, c.interstitial);
        EXPECT_EQ(m.RewardedAdsAdID, c.rewarded);
        w.frames();
        EXPECT_EQ(w.sdk().app_id(), c.app);
    }
}

TEST(AdsCallerManager, TheFirstManagerSurvivesAndALaterOneRemovesItselfAfterResettingTheOutcome) {
    AdsWorld w;
    auto& first = add_manager(w);
    EXPECT_EQ(AdsCallerManager::Instance(), &first);
    EXPECT_TRUE(first.object().keep_across_loads());
    w.frames(3);
    auto requests = w.sdk().requests().size();

    w.prefs->set_int("RewardWacthed", 1);  // an outcome the level has not read yet
    auto& second_obj = w.engine.create_object("AdsManager (2)");
    second_obj.add_component<AdsCallerManager>();
    // No frame has run since the component was added, so the reset belongs to the duplicate's
    // setup and happens even though the duplicate is about to be removed.
    EXPECT_EQ(w.key("RewardWacthed"), 0);
    w.frames(2);
    EXPECT_EQ(w.engine.find("AdsManager (2)"), nullptr);
    EXPECT_EQ(AdsCallerManager::Instance(), &first);
    EXPECT_EQ(w.sdk().requests().size(), requests);  // the duplicate asked for nothing
}

TEST(AdsCallerManager, InstanceRegistersAManagerFoundInTheScene) {
    AdsWorld w;
    auto& m = add_manager(w);
    // Clearing the static reference and the keep flag leaves a manager that exists in the scene
    // but is not registered. Instance() then has to search for it and set the keep flag again.
    AdsCallerManager::_instance.reset();
    m.object().set_keep_across_loads(false);
    EXPECT_EQ(AdsCallerManager::Instance(), &m);
    EXPECT_TRUE(m.object().keep_across_loads());
}

TEST(AdsCallerManager, StartedOfflineItHasNoAdsButRequestsStillGetTheirAnswers) {
    AdsWorld w;
    // Must come before the manager is added, since being offline at start is what rules out the
    // requests for the whole run.
    w.set_online(false);
    auto& m = add_manager(w);
    w.frames(30);
    EXPECT_FALSE(w.sdk().initialized());
    EXPECT_TRUE(w.sdk().requests().empty());
    EXPECT_EQ(m.bannerView, nullptr);
    EXPECT_EQ(m.interstitial, nullptr);

    // Back online later: nothing is retried, a raised interstitial flag is
    // dropped, and a rewarded request gets no answer.
    w.set_online(true);
    w.prefs->set_int("LvlCompleteAdCallDB", 1);
    w.prefs->set_int("RewardAdCallDB", 1);
    w.frames();
    EXPECT_EQ(w.key("LvlCompleteAdCallDB"), 0);
    EXPECT_EQ(w.key("RewardAdCallDB"), 0);
    // Five seconds is longer than the load delay and a whole two-second video together, so a late
    // answer would have shown up.
    w.frames(300);
    EXPECT_EQ(w.key("RewardWacthed"), 0);
    EXPECT_TRUE(w.sdk().requests().empty());
    EXPECT_TRUE(AdsWorld::handler_lines().empty());
}

TEST(AdsCallerManager, EveryRequestIsBuiltWithTheFixedTargeting) {
    AdsWorld w;
    add_manager(w);
    w.frames();
    auto requests = w.sdk().requests();
    ASSERT_EQ(requests.size(), 3u);  // video, banner, interstitial
    for (auto& r : requests)
        EXPECT_EQ(r.build_steps(),
                  (std::vector<std::string>{"test_device SIMULATOR", "test_device 0123456789ABCDEF0123456789ABCDEF",
                                            "keyword game", "gender male", "birthday 1985-01-01",
                                            "child_directed false", "extra color_bg=9B30FF"}));
}

TEST(AdsCallerManager, AFreshBannerIsHiddenAndShownOnlyByShowBanner) {
    AdsWorld w;
    auto& m = add_manager(w);
    ASSERT_TRUE(w.frames_until("HandleAdLoaded event received"));
    // The handler ran at the start of this frame and the update hid the banner.
    EXPECT_EQ(AdsCallerManager::BannerAdCounter, 2);
    // The counter is 2 once the banner has loaded and been hidden; after a failed load it stays 0.
    EXPECT_FALSE(w.showing(ads::AdKind::Banner));
    w.frames(5);
    EXPECT_FALSE(w.showing(ads::AdKind::Banner));

    m.ShowBanner();
    EXPECT_TRUE(w.showing(ads::AdKind::Banner));
    auto items = w.on_screen();
    EXPECT_EQ(items[0].y, 0);
    EXPECT_EQ(items[0].w, 1280);

    // Offline, HideBanner leaves a banner that is up on the screen.
    w.set_online(false);
    m.HideBanner();
    EXPECT_TRUE(w.showing(ads::AdKind::Banner));
    w.set_online(true);
    m.HideBanner();
    EXPECT_FALSE(w.showing(ads::AdKind::Banner));

    // ShowBanner needs the store and more than 512 MB.
    w.prefs->set_int("playServicesCheck", 1);
    m.ShowBanner();
    EXPECT_FALSE(w.showing(ads::AdKind::Banner));
    // The store key is restored first so that memory is the only closed gate. The limit is
    // exclusive: 512 MB is refused and 513 MB is the smallest amount accepted.
    w.prefs->set_int("playServicesCheck", 0);
    w.device->set_system_memory_mb(512);
    m.ShowBanner();
    EXPECT_FALSE(w.showing(ads::AdKind::Banner));
    w.device->set_system_memory_mb(513);
    m.ShowBanner();
    EXPECT_TRUE(w.showing(ads::AdKind::Banner));
}

TEST(AdsCallerManager, NoBannerIsRequestedWithoutTheStoreApp) {
    AdsWorld w;
    // Set before the manager exists because the banner is requested at start. The missing store
    // stops only the banner; the interstitial is still created.
    w.prefs->set_int("playServicesCheck", 1);
    auto& m = add_manager(w);
    w.frames(30);
    EXPECT_EQ(m.bannerView, nullptr);
    EXPECT_NE(m.interstitial, nullptr);
    // With a null bannerView both calls must simply return.
    m.ShowBanner();
    m.HideBanner();
    EXPECT_FALSE(w.showing(ads::AdKind::Banner));
}

TEST(AdsCallerManager, InterstitialFlagsAreServedOnePerFrameInPriorityOrder) {
    AdsWorld w;
    ready_manager(w);
    for (auto* f : kInterstitialFlags) w.prefs->set_int(f, 1);
    std::vector<std::vector<int>> seen;
    // Each row holds the four keys after one frame. The first frame clears only LoadAdCallDB,
    // giving 0 1 1 1, and the fourth clears the last key. A key is cleared even when no
    // interstitial is ready, so the later three requests are spent without an ad rather than
    // queued.
    for (int i = 0; i < 4; ++i) {
        w.frames();
        std::vector<int> now;
        for (auto* f : kInterstitialFlags) now.push_back(w.key(f));
        seen.push_back(now);
    }
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{0, 1, 1, 1}, {0, 0, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 0}}));
    // Only the first found a loaded interstitial; the renewed one was still loading.
    EXPECT_TRUE(w.showing(ads::AdKind::Interstitial));
    ASSERT_TRUE(w.frames_until("HandleInterstitialClosed event received"));
    auto lines = AdsWorld::handler_lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "HandleInterstitialOpened event received"), 1);
}

TEST(AdsCallerManager, OnlyTheValueOneRaisesAFlag) {
    AdsWorld w;
    ready_manager(w);
    w.prefs->set_int("LoadAdCallDB", 2);
    w.prefs->set_int("RewardAdCallDB", -1);
    w.frames(3);
    EXPECT_EQ(w.key("LoadAdCallDB"), 2);
    EXPECT_EQ(w.key("RewardAdCallDB"), -1);
    EXPECT_FALSE(w.showing(ads::AdKind::Interstitial));
}

TEST(AdsCallerManager, ARaisedFlagWaitsThroughAClosedGateAndIsServedWhenItOpens) {
    struct Case {
        const char* name;
        void (*close)(AdsWorld&);
        void (*open)(AdsWorld&);
    };
    const Case cases[] = {
        {"offline", [](AdsWorld& w) { w.set_online(false); }, [](AdsWorld& w) { w.set_online(true); }},
        {"no store app", [](AdsWorld& w) { w.prefs->set_int("playServicesCheck", 1); },
         [](AdsWorld& w) { w.prefs->set_int("playServicesCheck", 0); }},
        {"512 MB", [](AdsWorld& w) { w.device->set_system_memory_mb(512); },
         [](AdsWorld& w) { w.device->set_system_memory_mb(513); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        ready_manager(w);
        c.close(w);
        w.prefs->set_int("LvlCompleteAdCallDB", 1);
        // Two seconds of updates must neither clear the key nor show anything; after the gate
        // opens, one frame is enough.
        w.frames(120);
        EXPECT_EQ(w.key("LvlCompleteAdCallDB"), 1);
        EXPECT_FALSE(w.showing(ads::AdKind::Interstitial));
        c.open(w);
        w.frames();
        EXPECT_EQ(w.key("LvlCompleteAdCallDB"), 0);
        EXPECT_TRUE(w.showing(ads::AdKind::Interstitial));
    }
}

TEST(AdsCallerManager, RewardedExchange) {
    AdsWorld w;
    ready_manager(w);
    // The load lines are dropped here so that handler_lines() below holds only the events of the
    // showing.
    engine::clear_log();
    // Watched to the end: 1, with the SDK's events in order.
    w.prefs->set_int("RewardAdCallDB", 1);
    w.frames();
    EXPECT_EQ(w.key("RewardAdCallDB"), 0);
    EXPECT_TRUE(w.showing(ads::AdKind::RewardedVideo));
    ASSERT_TRUE(w.frames_until("HandleRewardBasedVideoClosed event received"));
    EXPECT_EQ(w.key("RewardWacthed"), 1);
    EXPECT_EQ(AdsWorld::handler_lines(),
              (std::vector<std::string>{"HandleRewardBasedVideoOpened event received",
                                        "HandleRewardBasedVideoStarted event received",
                                        "HandleRewardBasedVideoRewarded event received for 1 Reward",
                                        "HandleRewardBasedVideoClosed event received"}));

    // The video is loaded once a run: the second request gets no answer.
    w.prefs->set_int("RewardWacthed", 0);
    engine::clear_log();
    w.prefs->set_int("RewardAdCallDB", 1);
    // Five seconds would cover a second showing. RewardWacthed was put back to 0 beforehand, so an
    // answer left from the first video cannot pass for a new one.
    w.frames(300);
    EXPECT_EQ(w.key("RewardAdCallDB"), 0);
    EXPECT_EQ(w.key("RewardWacthed"), 0);
    EXPECT_TRUE(AdsWorld::handler_lines().empty());

    // Offline, whatever the store and memory: 2 at once.
    w.set_online(false);
    // Closing the store and memory gates too shows that the offline answer comes before them. An
    // interstitial request would wait behind the same gates.
    w.prefs->set_int("playServicesCheck", 1);
    w.device->set_system_memory_mb(256);
    w.prefs->set_int("RewardAdCallDB", 1);
    w.frames();
    EXPECT_EQ(w.key("RewardWacthed"), 2);
    EXPECT_EQ(w.key("RewardAdCallDB"), 0);
}

TEST(AdsCallerManager, AVideoClosedEarlyPaysNothing) {
    auto cfg = ads_test::fast_ads();
    cfg.close_early = true;
    AdsWorld w(cfg);
    ready_manager(w);
    w.prefs->set_int("RewardAdCallDB", 1);
    ASSERT_TRUE(w.frames_until("HandleRewardBasedVideoClosed event received"));
    w.frames(60);
    EXPECT_EQ(w.key("RewardWacthed"), 0);
    EXPECT_FALSE(engine::log_contains("HandleRewardBasedVideoRewarded event received for 1 Reward"));
}

TEST(AdsCallerManager, FailuresAreLoggedWithTheSdkTextAndNotRetried) {
    auto cfg = ads_test::fast_ads();
    cfg.fill_rate = 0;
    AdsWorld w(cfg);
    auto& m = add_manager(w);
    w.frames(60);
    auto lines = AdsWorld::handler_lines();
    // The order of arrival is not under test, so the lines are sorted to match the alphabetical
    // list below.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines,
              (std::vector<std::string>{"HandleFailedToReceiveAd event received with message: No fill",
                                        "HandleInterstitialFailedToLoad event received with message: No fill",
                                        "HandleRewardBasedVideoFailedToLoad event received with message: No fill"}));
    EXPECT_EQ(AdsCallerManager::BannerAdCounter, 0);
    // Sixty frames are many times the 0.1 second load delay, so a count still at three means no
    // retry.
    EXPECT_EQ(w.sdk().requests().size(), 3u);
    // A request for an ad that never loaded clears its flag and does nothing.
    w.prefs->set_int("PauseAdCallDB", 1);
    w.prefs->set_int("RewardAdCallDB", 1);
    w.frames(120);
    EXPECT_EQ(w.key("PauseAdCallDB"), 0);
    EXPECT_EQ(w.key("RewardWacthed"), 0);
    EXPECT_EQ(w.sdk().requests().size(), 3u);
    // A direct call gets past the key, and still makes no request when the interstitial never
    // loaded.
    m.IntestritialAdCall();
    EXPECT_EQ(w.sdk().requests().size(), 3u);
}

TEST(AdsCallerManager, ALaterSceneWithItsOwnManagerKeepsTheFirstAndLosesAnUnreadOutcome) {
    AdsWorld w;
    auto& m = ready_manager(w);
    w.engine.create_object("FirstSceneOnly");
    w.prefs->set_int("RewardWacthed", 1);
    auto errors = w.engine.scenes().load_file_now(std::filesystem::path(VELMORA_SOURCE_DIR) /
                                                  "tests/fixtures/ads/LaterScene.json");
    ASSERT_TRUE(errors.empty()) << errors[0].text();
    // The new scene's manager has run its setup during the load, wiping the outcome before any
    // frame.
    EXPECT_EQ(w.key("RewardWacthed"), 0);
    w.frames(2);
    EXPECT_EQ(w.engine.find("FirstSceneOnly"), nullptr);
    ASSERT_EQ(AdsCallerManager::Instance(), &m);
    EXPECT_EQ(w.engine.all<AdsCallerManager>().size(), 1u);
    w.prefs->set_int("LvlCompleteAdCallDB", 1);
    w.frames();
    EXPECT_TRUE(w.showing(ads::AdKind::Interstitial));
}
