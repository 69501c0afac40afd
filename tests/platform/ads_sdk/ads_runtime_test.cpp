/*
 * Exercises the ads runtime without an engine: the test moves the SDK clock by hand, the SDK
 * thread delivers the events, and a Journal records them for comparison as an ordered list.
 * Sdk::step is where the two threads meet, since it advances the clock and then waits until the
 * runtime is idle. Calls such as show, close and click are made between steps, and draw_items
 * reports what would be on screen for a given screen size.
 */
#include "platform/ads_sdk/ads_runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "platform/ads_sdk/banner_view.h"
#include "platform/ads_sdk/interstitial_ad.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/ads_sdk/reward_based_video_ad.h"

namespace ads = platform::ads;

namespace {

// The order matters: in the click test the first load promotes "harbour" and the second "ridge".
// The copy of a keeps every field that is not set again for b.
std::vector<ads::HouseAd> two_house_ads() {
    ads::HouseAd a;
    a.id = "harbour";
    a.title = "Harbour Pilot";
    a.link = "https://games.example.com/harbour-pilot";
    ads::HouseAd b = a;
    b.id = "ridge";
    b.title = "Ridge Runner";
    b.link = "https://games.example.com/ridge-runner";
    return {a, b};
}

// Events as "name" in delivery order, with the thread each came on.
struct Journal {
    // Events are added on the SDK thread and read on the test's thread, so both lists are changed
    // under this lock. They grow together, which makes threads[i] the thread that delivered
    // names[i].
    std::mutex m;
    std::vector<std::string> names;
    std::vector<std::thread::id> threads;
    void add(std::string n) {
        std::lock_guard l(m);
        names.push_back(std::move(n));
        threads.push_back(std::this_thread::get_id());
    }
    // Returns a copy, so the caller can compare it after the lock is released.
    std::vector<std::string> get() {
        std::lock_guard l(m);
        return names;
    }
};

// A template because it needs nothing but the five event members, which banners, interstitials and
// videos all have. The handlers hold the journal by reference. A failure keeps its message in the
// entry, as in "failed:No fill", so one string comparison checks both the event and its cause.
template <class Ad>
void record_common(Ad& ad, Journal& j) {
    ad.on_ad_loaded += [&j] { j.add("loaded"); };
    ad.on_ad_failed_to_load += [&j](const ads::AdFailedToLoadEventArgs& e) { j.add("failed:" + e.message); };
    ad.on_ad_opening += [&j] { j.add("opening"); };
    ad.on_ad_closed += [&j] { j.add("closed"); };
    ad.on_ad_leaving_application += [&j] { j.add("left"); };
}

void record_video(ads::RewardBasedVideoAd& v, Journal& j) {
    record_common(v, j);
    // Only the video has these two events. The cast to int keeps the amount short, giving
    // "rewarded:1 Reward".
    v.on_ad_started += [&j] { j.add("started"); };
    v.on_ad_rewarded +=
        [&j](const ads::Reward& r) { j.add("rewarded:" + std::to_string(int(r.amount)) + " " + r.type); };
}

// Wraps a runtime whose network state and link opening are under the test's control.
struct Sdk {
    explicit Sdk(ads::AdsConfig c = {}, bool online = true) : online_flag(std::make_shared<bool>(online)) {
        // The callback holds its own share of the flag, so it does not depend on this object for
        // it.
        auto flag = online_flag;
        c.network_reachable = [flag] { return *flag; };
        c.open_link = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        rt = std::make_unique<ads::AdsRuntime>(std::move(c));
        rt->set_house_ads(two_house_ads());
    }
    // Advances the SDK clock and waits for what fell due, as the engine's frame does.
    void step(double seconds) {
        rt->advance(seconds);
        // Events arrive on the SDK thread; without this wait a check right after the step could
        // read the journal before they were added.
        rt->wait_idle();
    }
    std::shared_ptr<bool> online_flag;
    std::vector<std::string> opened;
    // Declared last and so destroyed first, which keeps opened alive for as long as the runtime
    // might call open_link.
    std::unique_ptr<ads::AdsRuntime> rt;
};

// The times that the steps below are worked out from: a load is due after 0.5 s, an interstitial
// lasts 3 s and a video 4 s. auto_close keeps its default, so tests that need an ad to stay up
// turn it off.
ads::AdsConfig quick() {
    ads::AdsConfig c;
    c.latency = 0.5;
    c.interstitial_seconds = 3;
    c.video_seconds = 4;
    return c;
}

ads::AdRequest request() { return ads::AdRequest::Builder().add_keyword("game").build(); }

}  // namespace

TEST(AdsBanner, LoadsAfterTheLatencyOnTheSdkThreadAndShowsItself) {
    Sdk sdk(quick());
    Journal j;
    ads::BannerView banner(*sdk.rt, "unit-top",
                           ads::AdSize::current_orientation_anchored_adaptive(ads::AdSize::kFullWidth),
                           ads::AdPosition::Top);
    record_common(banner, j);
    banner.load_ad(request());
    // 0.4 s is short of the 0.5 s latency, so nothing may have happened; the further 0.1 s reaches
    // it exactly, and that is enough for the load to complete.
    sdk.step(0.4);
    EXPECT_TRUE(j.get().empty());
    EXPECT_TRUE(sdk.rt->draw_items(1280, 720).empty());
    sdk.step(0.1);
    ASSERT_EQ(j.get(), std::vector<std::string>{"loaded"});
    EXPECT_EQ(j.threads[0], sdk.rt->sdk_thread());
    EXPECT_NE(j.threads[0], std::this_thread::get_id());

    auto items = sdk.rt->draw_items(1280, 720);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, ads::AdKind::Banner);
    EXPECT_FALSE(items[0].rectangle);
    EXPECT_EQ(items[0].x, 0);
    EXPECT_EQ(items[0].y, 0);
    EXPECT_EQ(items[0].w, 1280);
    EXPECT_EQ(items[0].h, 90);

    // hide, show and destroy take effect in draw_items at once, with no step in between.
    banner.hide();
    EXPECT_TRUE(sdk.rt->draw_items(1280, 720).empty());
    banner.show();
    EXPECT_EQ(sdk.rt->draw_items(1280, 720).size(), 1u);
    banner.destroy();
    EXPECT_TRUE(sdk.rt->draw_items(1280, 720).empty());
}

TEST(AdsBanner, RectangleSitsInItsCornerAndAHiddenBannerStaysHiddenWhenItLoads) {
    Sdk sdk(quick());
    ads::BannerView rect(*sdk.rt, "unit-rect", ads::AdSize::medium_rectangle(), ads::AdPosition::BottomLeft);
    // Hiding before the load must hold: the ad arrives during the step but is not drawn until show
    // is called.
    rect.hide();
    rect.load_ad(request());
    sdk.step(1);
    EXPECT_TRUE(sdk.rt->draw_items(1280, 720).empty());
    rect.show();
    auto items = sdk.rt->draw_items(1280, 720);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].rectangle);
    EXPECT_EQ(items[0].x, 0);
    // y runs downward from the top edge, so a 250-high ad at the bottom of a 720-high screen
    // starts at 470.
    EXPECT_EQ(items[0].y, 720 - 250);
    EXPECT_EQ(items[0].w, 300);
    EXPECT_EQ(items[0].h, 250);
}

TEST(AdsLoad, FailuresCarryTheVendorsTexts) {
    struct Case {
        const char* name;
        bool online;
        double fill;
        const char* unit;
        bool house_ads;
        const char* expected;
    };
    // Each row breaks one condition, except the second, which breaks two to show that a missing
    // network is reported ahead of a missing fill. A fill of 1 accepts each load and 0 refuses
    // each. With no house ads the load ends in "No fill" even at a fill of 1.
    const Case cases[] = {
        {"offline", false, 1, "unit", true, "failed:Network Error"},
        {"offline beats no fill", false, 0, "unit", true, "failed:Network Error"},
        {"no fill", true, 0, "unit", true, "failed:No fill"},
        {"no unit id", true, 1, "", true, "failed:Invalid request"},
        {"nothing to promote", true, 1, "unit", false, "failed:No fill"},
        {"filled", true, 1, "unit", true, "loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cfg = quick();
        cfg.fill_rate = c.fill;
        Sdk sdk(cfg, c.online);
        if (!c.house_ads) sdk.rt->set_house_ads({});
        Journal j;
        ads::InterstitialAd ad(*sdk.rt, c.unit);
        record_common(ad, j);
        ad.load_ad(request());
        sdk.step(1);
        // The whole journal is compared, so a load must end in exactly one event.
        EXPECT_EQ(j.get(), std::vector<std::string>{c.expected});
        EXPECT_EQ(ad.is_loaded(), std::string(c.expected) == "loaded");
    }
}

// Each call builds a new Sdk, so the random sequence starts again from the seed. Forty loads at a
// fill of 0.5 become a string of 1s and 0s, which must repeat for the same seed. Finding both
// digits rules out a run that matches only because each load ended alike.
TEST(AdsLoad, TheSameSeedFillsTheSameLoads) {
    auto outcomes = [](std::uint64_t seed) {
        auto cfg = quick();
        cfg.fill_rate = 0.5;
        cfg.seed = seed;
        Sdk sdk(cfg);
        std::string out;
        for (int i = 0; i < 40; ++i) {
            ads::InterstitialAd ad(*sdk.rt, "unit");
            ad.load_ad(request());
            sdk.step(1);
            out += ad.is_loaded() ? '1' : '0';
        }
        return out;
    };
    auto a = outcomes(7);
    EXPECT_EQ(a, outcomes(7));
    EXPECT_NE(a.find('1'), std::string::npos);
    EXPECT_NE(a.find('0'), std::string::npos);
}

TEST(AdsInterstitial, ShowsOncePerLoadAndClosesByItselfWhenHeadless) {
    Sdk sdk(quick());
    Journal j;
    ads::InterstitialAd ad(*sdk.rt, "unit");
    record_common(ad, j);
    ad.show();  // not loaded: nothing
    // A step of 0 moves no time but still waits for the SDK thread, so an event caused by the call
    // above would be in the journal by now.
    sdk.step(0);
    EXPECT_TRUE(j.get().empty());
    ad.load_ad(request());
    sdk.step(0.5);
    ASSERT_TRUE(ad.is_loaded());
    ad.show();
    // The ad is used up as soon as show is called, before the opening event has been waited for.
    EXPECT_FALSE(ad.is_loaded());
    sdk.step(0);
    EXPECT_EQ(j.get(), (std::vector<std::string>{"loaded", "opening"}));
    auto items = sdk.rt->draw_items(1280, 720);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, ads::AdKind::Interstitial);
    EXPECT_EQ(items[0].w, 1280);
    EXPECT_EQ(items[0].h, 720);
    ad.show();  // already shown: nothing
    // 2.9 s is just short of the 3 s an interstitial lasts; the next 0.1 s reaches the limit and
    // closes it.
    sdk.step(2.9);
    EXPECT_EQ(j.get().size(), 2u);
    sdk.step(0.1);
    EXPECT_EQ(j.get(), (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_TRUE(sdk.rt->draw_items(1280, 720).empty());
}

TEST(AdsInterstitial, DestroyedWhileOnScreenItStaysUntilClosedButAPendingLoadIsCancelled) {
    auto cfg = quick();
    // Without this the 10 s step below would close the ad by itself, and the call to close would
    // prove nothing.
    cfg.auto_close = false;
    Sdk sdk(cfg);
    Journal shown, pending;
    auto first = std::make_unique<ads::InterstitialAd>(*sdk.rt, "unit");
    record_common(*first, shown);
    first->load_ad(request());
    sdk.step(0.5);
    first->show();
    // Kept because the object is destroyed before the ad is closed, and the runtime knows the ad
    // by its id.
    auto id = first->id();
    // The game renews its interstitial right after showing it.
    first.reset();
    auto second = std::make_unique<ads::InterstitialAd>(*sdk.rt, "unit");
    record_common(*second, pending);
    second->load_ad(request());
    second.reset();
    // Far beyond the 0.5 s latency, so a load that had not been cancelled would have reported by
    // now.
    sdk.step(10);
    EXPECT_EQ(shown.get(), (std::vector<std::string>{"loaded", "opening"}));
    EXPECT_TRUE(pending.get().empty());
    ASSERT_EQ(sdk.rt->draw_items(1280, 720).size(), 1u);
    sdk.rt->close(id);
    sdk.step(0);
    // The closed event still reaches the handlers added through the destroyed object, so whatever
    // they capture must live until the ad closes.
    EXPECT_EQ(shown.get(), (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_TRUE(sdk.rt->draw_items(1280, 720).empty());
}

TEST(AdsRewardedVideo, PaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        bool auto_close;
        bool close_early;
        double player_closes_at;  // < 0: never
        std::vector<std::string> expected;
    };
    // Each case begins with these three events; with adds the ending that sets it apart.
    const std::vector<std::string> opened = {"loaded", "opening", "started"};
    auto with = [&](std::vector<std::string> tail) {
        auto v = opened;
        v.insert(v.end(), tail.begin(), tail.end());
        return v;
    };
    // The video lasts 4 s. Closed at 2 it pays nothing, closed at 6 it has already paid, and left
    // alone it pays but never reports a close.
    const Case cases[] = {
        {"headless watches to the end", true, false, -1, with({"rewarded:1 Reward", "closed"})},
        {"headless closes early", true, true, -1, with({"closed"})},
        {"player skips", false, false, 2, with({"closed"})},
        {"player watches, then closes", false, false, 6, with({"rewarded:1 Reward", "closed"})},
        {"player never closes", false, false, -1, with({"rewarded:1 Reward"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cfg = quick();
        cfg.auto_close = c.auto_close;
        cfg.close_early = c.close_early;
        Sdk sdk(cfg);
        Journal j;
        auto& video = sdk.rt->reward_based_video();
        record_video(video, j);
        video.load_ad(request(), "unit-video");
        sdk.step(0.5);
        ASSERT_TRUE(video.is_loaded());
        video.show();
        for (double t = 0; t < 10; t += 0.5) {
            // The exact comparison works because steps of 0.5 add up without rounding error.
            // Closing comes before the step, so at t = 2 exactly 2 s have been watched.
            if (c.player_closes_at >= 0 && t == c.player_closes_at) sdk.rt->close(video.id());
            sdk.step(0.5);
        }
        EXPECT_EQ(j.get(), c.expected);
        EXPECT_FALSE(video.is_loaded());
        video.show();  // shown once per load
        sdk.step(1);
        EXPECT_EQ(j.get(), c.expected);
    }
}

TEST(AdsRewardedVideo, CountdownIsDrawnAndALoadWhileLoadedIsIgnored) {
    auto cfg = quick();
    cfg.auto_close = false;
    Sdk sdk(cfg);
    auto& video = sdk.rt->reward_based_video();
    video.load_ad(request(), "unit-video");
    sdk.step(0.5);
    video.load_ad(request(), "unit-video");
    // The second load adds no request, because an ad is already loaded and waiting to be shown.
    EXPECT_EQ(sdk.rt->requests().size(), 1u);
    video.show();
    sdk.step(1.5);
    auto items = sdk.rt->draw_items(1280, 720);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, ads::AdKind::RewardedVideo);
    // 4 s of video less 1.5 s played. The next step takes the total to 4.5 s, past the end, and
    // the card is still drawn as finished because auto_close is off.
    EXPECT_DOUBLE_EQ(items[0].seconds_left, 2.5);
    EXPECT_FALSE(items[0].finished);
    sdk.step(3);
    items = sdk.rt->draw_items(1280, 720);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].finished);
}

// A click on a banner reports a full visit, from opening through left to closed. An interstitial
// has already reported its opening, so the click adds only "left" and the ad stays open.
TEST(AdsClick, OpensThePromotedLinkAndLeavesTheApplication) {
    auto cfg = quick();
    cfg.auto_close = false;
    Sdk sdk(cfg);
    Journal jb, ji;
    ads::BannerView banner(*sdk.rt, "unit", ads::AdSize::banner(), ads::AdPosition::Bottom);
    ads::InterstitialAd inter(*sdk.rt, "unit");
    record_common(banner, jb);
    record_common(inter, ji);
    banner.load_ad(request());
    inter.load_ad(request());
    sdk.step(0.5);
    sdk.rt->click(inter.id());  // not on screen yet: nothing
    sdk.rt->click(banner.id());
    inter.show();
    sdk.rt->click(inter.id());
    sdk.step(0);
    EXPECT_EQ(jb.get(), (std::vector<std::string>{"loaded", "opening", "left", "closed"}));
    EXPECT_EQ(ji.get(), (std::vector<std::string>{"loaded", "opening", "left"}));
    ASSERT_EQ(sdk.opened.size(), 2u);
    // Links follow the order of the loads: the banner was loaded first and got the first house ad,
    // the interstitial the second.
    EXPECT_EQ(sdk.opened[0], "https://games.example.com/harbour-pilot");
    EXPECT_EQ(sdk.opened[1], "https://games.example.com/ridge-runner");
}

TEST(AdsRequest, KeepsTheTargetingInTheOrderItWasBuilt) {
    auto r = ads::AdRequest::Builder()
                 .add_test_device("SIMULATOR")
                 .add_keyword("game")
                 .set_gender(ads::Gender::Male)
                 .set_birthday({1985, 1, 1})
                 .tag_for_child_directed_treatment(false)
                 .add_extra("color_bg", "9B30FF")
                 .build();
    EXPECT_EQ(r.build_steps(),
              (std::vector<std::string>{"test_device SIMULATOR", "keyword game", "gender male", "birthday 1985-01-01",
                                        "child_directed false", "extra color_bg=9B30FF"}));
    // A pointer tells three states apart: null when the request was never tagged, otherwise a
    // value that is true or false. Test the pointer before reading through it.
    ASSERT_NE(r.child_directed(), nullptr);
    EXPECT_FALSE(*r.child_directed());
    EXPECT_EQ(ads::AdRequest().child_directed(), nullptr);
}

// The full-width banner takes the screen's width, and its height goes from 90 through 54 to 50 on
// the smaller screens. The medium rectangle keeps its own size of 300 by 250 until the screen is
// narrower than that, when its width is cut to fit, here to 200.
TEST(AdsSize, AdaptiveBannerHeightFollowsTheScreen) {
    auto full = ads::AdSize::current_orientation_anchored_adaptive(ads::AdSize::kFullWidth);
    EXPECT_EQ(full.resolved(1280, 720), (ads::AdSize{1280, 90, true}));
    EXPECT_EQ(full.resolved(360, 640), (ads::AdSize{360, 54, true}));
    EXPECT_EQ(full.resolved(200, 300), (ads::AdSize{200, 50, true}));
    EXPECT_EQ(ads::AdSize::medium_rectangle().resolved(1280, 720), ads::AdSize::medium_rectangle());
    EXPECT_EQ(ads::AdSize::medium_rectangle().resolved(200, 720).width, 200);
}
