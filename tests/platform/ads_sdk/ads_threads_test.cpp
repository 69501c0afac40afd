#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "platform/ads_sdk/ads_module.h"
#include "platform/ads_sdk/banner_view.h"
#include "platform/ads_sdk/interstitial_ad.h"

namespace ads = platform::ads;

namespace {

std::vector<ads::HouseAd> one_house_ad() {
    ads::HouseAd a;
    a.id = "harbour";
    a.title = "Harbour Pilot";
    a.link = "https://games.example.com/harbour-pilot";
    return {a};
}

}  // namespace

// Events come from the SDK's thread while the main thread creates, shows,
// destroys and re-subscribes. Handlers hand their work to the main thread
// through the engine's queue, so the plain counters below are only touched
// there; a race would show under ThreadSanitizer, a lost or stray event in
// the counts.
TEST(AdsThreads, EventsHandedToTheMainThreadAreNeitherLostNorRacing) {
    engine::Engine eng;
    ads::AdsConfig cfg;
    cfg.latency = 0;
    cfg.interstitial_seconds = 0.02;
    auto& rt = eng.add_module<ads::AdsModule>(cfg).runtime();
    rt.set_house_ads(one_house_ad());
    const auto main_thread = std::this_thread::get_id();

    int loaded = 0, opened = 0, closed = 0, stray = 0, banner_loads = 0, off_main = 0;
    auto on_main = [&](int& counter) {
        return [&eng, &counter, &off_main, main_thread] {
            eng.post([&counter, &off_main, main_thread] {
                ++counter;
                if (std::this_thread::get_id() != main_thread) ++off_main;
            });
        };
    };

    ads::BannerView banner(rt, "unit", ads::AdSize::banner(), ads::AdPosition::Top);
    std::vector<ads::SdkEvent<>::Token> tokens;

    constexpr int kFrames = 300, kKept = 4, kDropped = 3;
    std::vector<std::unique_ptr<ads::InterstitialAd>> kept;
    for (int f = 0; f < kFrames; ++f) {
        kept.clear();  // last frame's, whose events have all been delivered
        for (int i = 0; i < kKept; ++i) {
            auto ad = std::make_unique<ads::InterstitialAd>(rt, "unit");
            ad->on_ad_loaded += on_main(loaded);
            ad->on_ad_opening += on_main(opened);
            ad->on_ad_closed += on_main(closed);
            ad->load_ad(ads::AdRequest());
            kept.push_back(std::move(ad));
        }
        for (int i = 0; i < kDropped; ++i) {
            ads::InterstitialAd gone(rt, "unit");
            gone.on_ad_loaded += on_main(stray);
            gone.load_ad(ads::AdRequest());
        }
        // A banner reloading every frame while its handlers come and go.
        tokens.push_back(banner.on_ad_loaded += on_main(banner_loads));
        if (tokens.size() > 3) {
            banner.on_ad_loaded.unsubscribe(tokens.front());
            tokens.erase(tokens.begin());
        }
        banner.load_ad(ads::AdRequest());
        eng.frame(1.0 / 60);
        // Show what loaded last frame; the interstitial closes by itself.
        if (f % 10 == 0) {
            for (auto& ad : kept)
                if (ad->is_loaded()) {
                    ad->show();
                    break;
                }
        }
    }
    kept.clear();
    for (int i = 0; i < 10; ++i) eng.frame(1.0 / 60);

    EXPECT_EQ(loaded, kFrames * kKept);
    EXPECT_EQ(off_main, 0);
    EXPECT_EQ(opened, kFrames / 10);
    EXPECT_EQ(closed, kFrames / 10);
    EXPECT_EQ(stray, 0);  // destroyed before their answer
    // Each reload reaches the (at most three) handlers subscribed at the time.
    EXPECT_GT(banner_loads, kFrames);
    EXPECT_LE(banner_loads, kFrames * 3);
}

// Raw SDK events with no engine: subscribing and unsubscribing on one thread
// while another raises, and clear() waiting for a delivery in progress.
TEST(AdsThreads, SubscriptionsChangeSafelyDuringDelivery) {
    ads::SdkEvent<int> ev;
    std::atomic<bool> stop{false};
    std::atomic<long> delivered{0};
    std::thread raiser([&] {
        while (!stop) ev.raise(1);
    });
    for (int i = 0; i < 2000; ++i) {
        auto t = ev.subscribe([&](int v) { delivered += v; });
        if (i % 3 == 0) ev.unsubscribe(t);
        if (i % 500 == 0) ev.clear();
    }
    stop = true;
    raiser.join();
    ev.clear();
    long before = delivered;
    ev.raise(1);
    EXPECT_EQ(delivered, before);
}
