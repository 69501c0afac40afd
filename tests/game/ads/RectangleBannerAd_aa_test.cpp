/*
 * Checks the rectangle banner on its own: it is requested once when its component starts, is
 * hidden after loading and appears only through ShowBanner. Network, store and memory decide at
 * start whether the request is made, while screen size decides only whether the loaded banner may
 * be shown. Device state is therefore set before the component is added to the scene.
 */
#include "game/ads/RectangleBannerAd_aa.h"

#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/core/scene_manager.h"
#include "game/ads/AdsCallerManager.h"

using ads_test::AdsWorld;
using game::RectangleBannerAd_aa;
namespace ads = platform::ads;

namespace {

RectangleBannerAd_aa& add_rectangle(AdsWorld& w) {
    return w.engine.create_object("Canvas").add_component<RectangleBannerAd_aa>();
}

}  // namespace

TEST(RectangleBannerAd_aa, ShownOnlyOnScreensOfAtLeast1280By720) {
    struct Case {
        int w, h;
        bool shown;
    };
    // The two near misses are one pixel short in a single direction, so both limits must hold.
    for (auto c : {Case{1280, 720, true}, Case{1920, 1080, true}, Case{1279, 720, false}, Case{1280, 719, false},
                   Case{800, 480, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        AdsWorld w;
        w.device->set_screen_size(c.w, c.h);
        auto& r = add_rectangle(w);
        ASSERT_TRUE(w.frames_until("HandleAdLoaded event received"));
        EXPECT_EQ(RectangleBannerAd_aa::BannerAdCounter, 2);
        // The small screens get this far too: their banner loads and is hidden, and only
        // ShowBanner refuses it.
        EXPECT_FALSE(w.showing(ads::AdKind::Banner, true));  // loaded, then hidden
        r.ShowBanner();
        EXPECT_EQ(w.showing(ads::AdKind::Banner, true), c.shown);
    }
}

TEST(RectangleBannerAd_aa, SitsBottomLeftAndHidesEvenOffline) {
    AdsWorld w;
    auto& r = add_rectangle(w);
    ASSERT_TRUE(w.frames_until("HandleAdLoaded event received"));
    r.ShowBanner();
    auto items = w.on_screen();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].x, 0);
    // Items are laid out on a 1280 by 720 screen, so the 250 high banner starts at y 470 to touch
    // the bottom edge.
    EXPECT_EQ(items[0].y, 720 - 250);
    EXPECT_EQ(items[0].w, 300);
    EXPECT_EQ(items[0].h, 250);
    w.set_online(false);
    r.HideBanner();
    EXPECT_FALSE(w.showing(ads::AdKind::Banner, true));
}

TEST(RectangleBannerAd_aa, NotRequestedOfflineWithoutTheStoreOrWithLittleMemory) {
    struct Case {
        const char* name;
        bool online;
        int play_services_check;
        int memory_mb;
        bool requested;
    };
    // Each refused row closes one gate and leaves the other two open, which ties the refusal to
    // that gate.
    const Case cases[] = {
        {"offline", false, 0, 4096, false},
        {"no store app", true, 1, 4096, false},
        {"512 MB", true, 0, 512, false},
        {"513 MB", true, 0, 513, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        w.set_online(c.online);
        w.prefs->set_int("playServicesCheck", c.play_services_check);
        w.device->set_system_memory_mb(c.memory_mb);
        auto& r = add_rectangle(w);
        w.frames(30);
        EXPECT_EQ(r.bannerView != nullptr, c.requested);
        EXPECT_EQ(w.sdk().requests().size(), c.requested ? 1u : 0u);
        EXPECT_TRUE(w.sdk().initialized());  // every scene start initialises the SDK
        // In the refused cases bannerView is null, and both calls must return without using it.
        r.ShowBanner();
        r.HideBanner();
    }
}

TEST(RectangleBannerAd_aa, KeepsACounterOfItsOwnAndDoesNotRetryAFailure) {
    auto cfg = ads_test::fast_ads();
    cfg.fill_rate = 0;
    AdsWorld w(cfg);
    auto& r = add_rectangle(w);
    ASSERT_TRUE(w.frames_until("HandleFailedToReceiveAd event received with message: No fill"));
    w.frames(60);
    EXPECT_EQ(w.sdk().requests().size(), 1u);
    game::AdsCallerManager::BannerAdCounter = 1;
    EXPECT_EQ(RectangleBannerAd_aa::BannerAdCounter, 0);
    r.RequestBanner();  // the rate prompt's postpone asks again
    EXPECT_EQ(w.sdk().requests().size(), 2u);
}

TEST(RectangleBannerAd_aa, TakesItsIdentifiersFromTheSceneOrTheSettings) {
    AdsWorld w;
    // The platform is set before loading, because identifiers are chosen as the scene comes up.
    // The scene file gives the banner its own identifier, while the app identifier falls back to
    // the Android settings.
    w.device->set_platform(engine::Platform::Android);
    auto errors = w.engine.scenes().load_file_now(std::filesystem::path(VELMORA_SOURCE_DIR) /
                                                  "tests/fixtures/ads/LaterScene.json");
    ASSERT_TRUE(errors.empty()) << errors[0].text();
    auto* r = w.engine.first<RectangleBannerAd_aa>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->AdsBannerAdId, "scene-rect");
    EXPECT_EQ(r->AdsAppId, "velmora-android-app");
}
