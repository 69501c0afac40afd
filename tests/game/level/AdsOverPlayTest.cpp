// Full-screen ads over a level: while one is up nothing of the level moves
// on, and when it closes the level goes on from where it stood, or stays
// frozen behind the screen that asked for it.
#include <gtest/gtest.h>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody.h"
#include "game/ads/AdsCallerManager.h"
#include "platform/ads_sdk/ads_module.h"
#include "tests/game/level/LevelFixture.h"

namespace level_test {
namespace {

class AdsOverPlay : public LevelFixture {
protected:
    // The ads service and a ready manager (interstitial and video loaded).
    game::GamePlayUI& load_with_ads(int index, bool auto_close = true) {
        platform::ads::AdsConfig cfg;
        cfg.latency = 0.1;
        cfg.interstitial_seconds = 2;
        cfg.video_seconds = 2;
        cfg.auto_close = auto_close;
        cfg.ads_dir = std::filesystem::path(VELMORA_SOURCE_DIR) / "content/ads";
        make_engine([&](app::EngineSetup& s) { s.ads = cfg; });
        ads_ = eng().module<platform::ads::AdsModule>();
        auto& gp = load(index, [](nlohmann::json& s) { s["objects"][0]["components"][0]["fields"]["timer"] = 20; });
        eng().create_object("AdsManager").add_component<game::AdsCallerManager>();
        frames(30);
        return gp;
    }
    bool ad_up() { return ads_->runtime().full_screen_showing(); }
    void close_ad() {
        for (auto& i : ads_->runtime().draw_items(1280, 720))
            if (i.kind != platform::ads::AdKind::Banner) ads_->runtime().close(i.id);
    }
    glm::vec3 ambulance_at() { return eng().find_any("AMBULANCE 06")->transform().position(); }
    bool audio_held() { return eng().module<engine::audio::AudioModule>()->app_hold(); }

    platform::ads::AdsModule* ads_ = nullptr;
};

// Resume raises the interstitial: the countdown, the delayed failure and the
// ambulance wait for it, and the level runs on once it closes.
TEST_F(AdsOverPlay, NothingMovesOnUnderAnInterstitialAfterResume) {
    auto& gp = load_with_ads(12);
    auto& amb = *eng().find_any("AMBULANCE 06")->get_component<engine::physics::Rigidbody>();
    gp.Pause();
    frames(5);
    eng().find_any("FailTimer")->components()[0]->set_enabled(true);
    amb.set_velocity({0, 0, 8});  // driving on when the ad comes up
    gp.Resume();
    frames(1);
    ASSERT_TRUE(ad_up());
    const float timer = gp.timer;
    const glm::vec3 at = ambulance_at();
    frames(100);  // the ad stays 2 s
    EXPECT_TRUE(ad_up());
    EXPECT_FLOAT_EQ(gp.timer, timer) << "the countdown loses the ad's seconds";
    EXPECT_EQ(ambulance_at(), at) << "the ambulance drives on unseen";
    EXPECT_FALSE(shown("Canvas/GameOverPanel")) << "the delayed failure ran under the ad";
    EXPECT_EQ(eng().time_scale(), 0);
    EXPECT_TRUE(audio_held());

    for (int i = 0; i < 60 && ad_up(); ++i) frames(1);
    ASSERT_FALSE(ad_up());
    frames(1);
    EXPECT_EQ(eng().time_scale(), 1);
    EXPECT_FALSE(audio_held());
    frames(60);
    EXPECT_NEAR(gp.timer, timer - 1.0f, 0.05f);
    EXPECT_NE(ambulance_at(), at);
}

// A screen that holds the game keeps it held when the ad goes.
TEST_F(AdsOverPlay, AScreenOpenedUnderTheAdStaysFrozenAfterIt) {
    auto& gp = load_with_ads(12);
    gp.Pause();
    gp.Resume();
    frames(1);
    ASSERT_TRUE(ad_up());
    gp.GameOver();
    for (int i = 0; i < 200 && ad_up(); ++i) frames(1);
    frames(5);
    EXPECT_EQ(eng().time_scale(), 0);
}

// The time bonus: the reward comes while the video is still up; the clock
// waits for the player to close it, and then runs from the bonus.
TEST_F(AdsOverPlay, TheBonusClockWaitsForTheVideoToClose) {
    auto& gp = load_with_ads(12, false);
    frames(20 * 60);
    ASSERT_TRUE(shown("Canvas/RewardPanel"));
    gp.YES_Click();
    frames(2);
    ASSERT_TRUE(ad_up());
    frames(3 * 60);  // watched to its end, reward paid, waiting to be closed
    EXPECT_FALSE(shown("Canvas/RewardPanel"));
    EXPECT_TRUE(gp.OnceReward);
    const float timer = gp.timer;
    EXPECT_GT(timer, 29);
    frames(10 * 60);
    EXPECT_FLOAT_EQ(gp.timer, timer);
    EXPECT_FALSE(shown("Canvas/GameOverPanel"));
    close_ad();
    frames(2);
    EXPECT_EQ(eng().time_scale(), 1);
    frames(60);
    EXPECT_NEAR(gp.timer, timer - 1.0f, 0.05f);
}

// Restart raises the interstitial too: the new scene starts under it and
// only begins to run once it closes.
TEST_F(AdsOverPlay, ARestartedLevelWaitsForTheAd) {
    auto& gp = load_with_ads(12);
    gp.Restart();
    frames(1);
    ASSERT_TRUE(ad_up());
    frames(3);
    EXPECT_EQ(eng().scenes().active_index(), 12);
    EXPECT_EQ(eng().time_scale(), 0) << "the new scene started its clock under the ad";
    for (int i = 0; i < 200 && ad_up(); ++i) frames(1);
    frames(1);
    EXPECT_EQ(eng().time_scale(), 1);
}

}  // namespace
}  // namespace level_test
