// A full-screen ad takes the app out of sight: the ads module holds it (time
// scale 0, sound held, an app pause sent) and lets it go where it stood.
#include <gtest/gtest.h>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "platform/ads_sdk/ads_module.h"
#include "platform/ads_sdk/banner_view.h"
#include "platform/ads_sdk/interstitial_ad.h"
#include "platform/ads_sdk/reward_based_video_ad.h"

namespace ads = platform::ads;

namespace {

// Notes the app pauses it is sent; may ask for a time scale every frame.
struct AppProbe : engine::Component {
    std::vector<bool> pauses;
    // A negative value means no request; 0 is a real one, since it asks for a stopped game.
    float ask = -1;
    void on_app_pause(bool p) override { pauses.push_back(p); }
    void update() override {
        if (ask >= 0) engine().set_time_scale(ask);
    }
};

// An engine with audio and ads in which nothing closes by itself: auto_close is off, so a
// full-screen ad stays up until the test closes it. Latency 0 lets a load finish within the next
// frames, and the house ad is there because a load with nothing to promote fails.
struct HoldWorld {
    HoldWorld() {
        ads::AdsConfig cfg;
        cfg.latency = 0;
        cfg.auto_close = false;
        cfg.video_seconds = 1;
        cfg.draw_overlay = true;
        audio = &eng.add_module<engine::audio::AudioModule>(true);
        module = &eng.add_module<ads::AdsModule>(cfg);
        rt = &module->runtime();
        ads::HouseAd a;
        a.id = "harbour";
        a.title = "Harbour Pilot";
        a.link = "https://games.example.com/harbour-pilot";
        rt->set_house_ads({a});
        probe = &eng.create_object("Probe").add_component<AppProbe>();
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) eng.frame(1.0 / 60);
    }
    // Lists the ads now standing on the overlay, in child order, and is empty when the overlay
    // root does not exist. Destroyed children can still be listed under the root, so they are
    // skipped. A child not named "Ad" still adds an entry, so a stray object changes the list's
    // length.
    std::vector<ads::AdKind> on_overlay() {
        std::vector<ads::AdKind> out;
        auto* root = eng.find("AdsOverlay");
        if (!root) return out;
        for (auto* t : root->transform().children())
            if (!t->object().destroyed())
                out.push_back(t->object().name() == "Ad" ? kind_of(t->object()) : ads::AdKind{});
        return out;
    }
    // The full-screen card carries a close button; the banner strip does not.
    static ads::AdKind kind_of(engine::SceneObject& o) {
        // A rewarded video's card has a Close child too, so it would also be reported as
        // Interstitial.
        for (auto* t : o.transform().children())
            if (t->object().name() == "Close") return ads::AdKind::Interstitial;
        return ads::AdKind::Banner;
    }
    // Returns the first item that is not a banner, or 0 when no full-screen ad is up.
    std::uint64_t full_screen_id() {
        for (auto& i : rt->draw_items(1280, 720))
            if (i.kind != ads::AdKind::Banner) return i.id;
        return 0;
    }

    // Owns the modules and the probe; the pointers below are borrowed from it.
    engine::Engine eng;
    engine::audio::AudioModule* audio = nullptr;
    ads::AdsModule* module = nullptr;
    ads::AdsRuntime* rt = nullptr;
    AppProbe* probe = nullptr;
};

}  // namespace

// The hold keeps the scale at 0 but remembers what the game asks for meanwhile. In the third case
// it finds 0, the probe asks for 1 on each frame under the ad, and closing gives back 1, not the 0
// it found.
TEST(AdsHold, AnInterstitialHoldsTheAppAndGivesBackTheScaleItFound) {
    struct Case {
        const char* name;
        float before;
        float asked_meanwhile;  // < 0: nothing asked under the ad
        float after;
    } cases[] = {
        {"playing", 1, -1, 1},
        {"slowed", 0.5f, -1, 0.5f},
        {"a screen resumes play under the ad", 0, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HoldWorld w;
        ads::InterstitialAd ad(*w.rt, "unit");
        ad.load_ad(ads::AdRequest());
        w.frames(2);
        // Set after the load and before show, so that this is the scale the hold finds.
        w.eng.set_time_scale(c.before);
        ad.show();
        w.frames(1);
        EXPECT_TRUE(w.module->holding());
        EXPECT_EQ(w.probe->pauses, std::vector<bool>{true});
        EXPECT_TRUE(w.audio->app_hold());
        EXPECT_FALSE(w.audio->paused()) << "the game's own pause is left alone";
        // Starts only once the hold is on, so the request counts as made under the ad and not as
        // the scale found.
        w.probe->ask = c.asked_meanwhile;
        const double game_time = w.eng.time().time;
        const auto steps = w.eng.time().physics_steps;
        w.frames(120);
        // The probe must fall silent before the ad closes; otherwise its own update would set the
        // final scale and hide what the hold gave back.
        w.probe->ask = -1;
        EXPECT_EQ(w.eng.time_scale(), 0);
        EXPECT_EQ(w.eng.time().time, game_time) << "no game time passes under the ad";
        EXPECT_EQ(w.eng.time().physics_steps, steps) << "nothing moves under the ad";

        w.rt->close(w.full_screen_id());
        w.frames(1);
        EXPECT_FALSE(w.module->holding());
        EXPECT_FALSE(w.audio->app_hold());
        // Exactly one pause and one resume, although 120 frames passed in between.
        EXPECT_EQ(w.probe->pauses, (std::vector<bool>{true, false}));
        EXPECT_FLOAT_EQ(w.eng.time_scale(), c.after);
    }
}

// The reward and the release are separate events. The video lasts 1 s and 90 frames are 1.5 s, so
// the reward has been paid while the card still waits; only close lets the app go.
TEST(AdsHold, AVideoHoldsUntilClosedEvenAfterItsReward) {
    HoldWorld w;
    auto& video = ads::RewardBasedVideoAd::instance();
    int rewarded = 0;
    video.on_ad_rewarded += [&](const ads::Reward&) { ++rewarded; };
    video.load_ad(ads::AdRequest(), "unit");
    w.frames(2);
    video.show();
    w.frames(90);  // watched to the end, waiting for its close button
    EXPECT_EQ(rewarded, 1);
    EXPECT_TRUE(w.module->holding());
    EXPECT_EQ(w.eng.time_scale(), 0);
    w.rt->close(w.full_screen_id());
    w.frames(1);
    EXPECT_FALSE(w.module->holding());
    EXPECT_EQ(w.eng.time_scale(), 1);
}

// The banner leaves the overlay while the interstitial is up and returns after it closes, without
// being loaded again.
TEST(AdsHold, BannersWaitUnderAFullScreenAd) {
    HoldWorld w;
    ads::BannerView banner(*w.rt, "unit", ads::AdSize::banner(), ads::AdPosition::Top);
    banner.load_ad(ads::AdRequest());
    ads::InterstitialAd ad(*w.rt, "unit");
    ad.load_ad(ads::AdRequest());
    w.frames(2);
    ASSERT_EQ(w.on_overlay(), std::vector<ads::AdKind>{ads::AdKind::Banner});
    ad.show();
    w.frames(1);
    // Calling show on the banner now must not draw it over the interstitial; it may appear only
    // after the close.
    banner.show();  // asked for while the ad is up
    w.frames(1);
    EXPECT_EQ(w.on_overlay(), std::vector<ads::AdKind>{ads::AdKind::Interstitial});
    w.rt->close(w.full_screen_id());
    w.frames(2);
    EXPECT_EQ(w.on_overlay(), std::vector<ads::AdKind>{ads::AdKind::Banner});
}
