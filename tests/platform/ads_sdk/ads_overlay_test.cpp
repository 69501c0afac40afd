/*
 * Checks the objects that the ads module builds in a real engine under the root "AdsOverlay", and
 * that pressing them reaches the runtime. Ads are loaded and shown through the ad classes, frames
 * let the overlay catch up, and the helpers then find the live cards and press them through their
 * PointerHandler. Results come back as ad events, recorded links or a changed overlay, so frames
 * must run between an action and the check of its result.
 */
#include "platform/ads_sdk/ads_overlay.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/pointer_handler.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/ads_sdk/ads_module.h"
#include "platform/ads_sdk/banner_view.h"
#include "platform/ads_sdk/interstitial_ad.h"
#include "platform/ads_sdk/reward_based_video_ad.h"

namespace ads = platform::ads;

namespace {

// An engine with only the ads module, set so that ads load at once and stay until their close
// button is pressed. Links are recorded in opened instead of being launched.
struct OverlayWorld {
    OverlayWorld() {
        ads::AdsConfig cfg;
        cfg.latency = 0;
        cfg.auto_close = false;
        cfg.video_seconds = 3;
        cfg.draw_overlay = true;
        // Captures this, so the world must stay at one address while the module can still call
        // back.
        cfg.open_link = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        rt = &eng.add_module<ads::AdsModule>(cfg).runtime();
        ads::HouseAd a;
        a.id = "harbour";
        a.title = "Harbour Pilot";
        a.tagline = "Steer tugboats";
        a.link = "https://games.example.com/harbour-pilot";
        rt->set_house_ads({a});
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) eng.frame(1.0 / 60);
    }
    // Returns the i-th live ad, or null when i is past the end or the overlay has no root yet.
    // Destroyed children are left out before counting, so an index never lands on a card on its
    // way out. Fetch the card again after running frames rather than keep the pointer.
    engine::SceneObject* ad_object(int i = 0) {
        auto* root = eng.find("AdsOverlay");
        if (!root) return nullptr;
        std::vector<engine::SceneObject*> ads_shown;
        for (auto* t : root->transform().children())
            if (!t->object().destroyed()) ads_shown.push_back(&t->object());
        return i < int(ads_shown.size()) ? ads_shown[std::size_t(i)] : nullptr;
    }
    // Counts by asking for ever higher indexes until ad_object returns null, so a missing root
    // gives 0.
    int ads_on_overlay() {
        int n = 0;
        while (ad_object(n)) ++n;
        return n;
    }
    // Looks at direct children only and returns the first with that name, or null.
    static engine::SceneObject* child(engine::SceneObject& o, const std::string& name) {
        for (auto* t : o.transform().children())
            if (t->object().name() == name) return &t->object();
        return nullptr;
    }
    // Sends down and up in one go, both marked as inside the object, which makes a click. A failed
    // ASSERT_NE leaves only this helper, so the calling test goes on.
    static void press(engine::SceneObject& o) {
        auto* h = o.get_component<engine::input::PointerHandler>();
        ASSERT_NE(h, nullptr) << o.path();
        engine::input::PointerEvent e;
        e.inside = true;
        h->pointer_down(e);
        h->pointer_up(e);
    }

    engine::Engine eng;
    ads::AdsRuntime* rt = nullptr;
    std::vector<std::string> opened;
};

}  // namespace

TEST(AdsOverlay, BannerIsDrawnAboveEverythingAndItsClickOpensTheLink) {
    OverlayWorld w;
    ads::BannerView banner(*w.rt, "unit", ads::AdSize::banner(), ads::AdPosition::Top);
    int left = 0;
    banner.on_ad_leaving_application += [&] { ++left; };
    banner.load_ad(ads::AdRequest());
    w.frames(2);
    auto* root = w.eng.find("AdsOverlay");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->keep_across_loads());
    ASSERT_NE(root->get_component<engine::ui::Canvas>(), nullptr);
    EXPECT_EQ(root->get_component<engine::ui::Canvas>()->sort_order, ads::AdsOverlay::kSortOrder);
    ASSERT_EQ(w.ads_on_overlay(), 1);
    auto* title = OverlayWorld::child(*w.ad_object(), "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->get_component<engine::ui::Text>()->text, "Harbour Pilot");

    // The banner's card is its own click target, whereas a full-screen card is closed through its
    // child "Close".
    OverlayWorld::press(*w.ad_object());
    w.frames();
    EXPECT_EQ(w.opened, std::vector<std::string>{"https://games.example.com/harbour-pilot"});
    EXPECT_EQ(left, 1);

    banner.hide();
    w.frames(2);
    EXPECT_EQ(w.ads_on_overlay(), 0);
}

// Only the button ends the ad: 600 frames, or 10 s, pass without a close event. Pressing Close
// must not count as a click on the ad, so no link is opened.
TEST(AdsOverlay, InterstitialFillsTheScreenUntilItsCloseButtonIsPressed) {
    OverlayWorld w;
    ads::InterstitialAd ad(*w.rt, "unit");
    int closed = 0;
    ad.on_ad_closed += [&] { ++closed; };
    ad.load_ad(ads::AdRequest());
    w.frames();
    ad.show();
    w.frames(2);
    ASSERT_EQ(w.ads_on_overlay(), 1);
    auto* close = OverlayWorld::child(*w.ad_object(), "Close");
    ASSERT_NE(close, nullptr);
    w.frames(600);  // the desktop waits for the player
    EXPECT_EQ(closed, 0);
    OverlayWorld::press(*close);
    w.frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(w.ads_on_overlay(), 0);
    EXPECT_TRUE(w.opened.empty());
}

// Follows a 3 s video by its text. After 2 frames about 2.97 s remain, shown as 3; 60 frames later
// about 1.97 s, shown as 2; another 150 frames bring the total to about 3.5 s, past the end, so
// the reward is paid.
TEST(AdsOverlay, VideoCardCountsDownAndPaysOnlyAtTheEnd) {
    OverlayWorld w;
    auto& video = w.rt->reward_based_video();
    int rewarded = 0, closed = 0;
    video.on_ad_rewarded += [&](const ads::Reward&) { ++rewarded; };
    video.on_ad_closed += [&] { ++closed; };
    video.load_ad(ads::AdRequest(), "unit");
    w.frames();
    video.show();
    w.frames(2);
    ASSERT_EQ(w.ads_on_overlay(), 1);
    auto* countdown = OverlayWorld::child(*w.ad_object(), "Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->get_component<engine::ui::Text>()->text, "Reward in 3 s");
    w.frames(60);
    EXPECT_EQ(OverlayWorld::child(*w.ad_object(), "Countdown")->get_component<engine::ui::Text>()->text,
              "Reward in 2 s");
    w.frames(150);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(closed, 0);
    // The finished card stays up with its text changed, since earning the reward does not close
    // the ad. It is fetched anew because frames have run since the last lookup.
    auto* card = w.ad_object();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(OverlayWorld::child(*card, "Countdown")->get_component<engine::ui::Text>()->text, "Reward earned");
    OverlayWorld::press(*OverlayWorld::child(*card, "Close"));
    w.frames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(w.ads_on_overlay(), 0);
}
