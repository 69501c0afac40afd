#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "platform/ads_sdk/banner_view.h"
#include "platform/ads_sdk/interstitial_ad.h"
#include "platform/ads_sdk/reward_based_video_ad.h"

namespace engine {
class Describer;
}

namespace game {

// The game's one ad manager: it lives from the first scene that holds it until
// the app ends and serves the ad requests other components raise as flags in
// the saved state ("LvlCompleteAdCallDB", "RewardAdCallDB", ...), answering
// rewarded videos through "RewardWacthed".
class AdsCallerManager : public engine::Component {
public:
    ~AdsCallerManager() override;
    static void describe(engine::Describer& d);

    // The registered surviving manager; registers the first one found when none is.
    static AdsCallerManager* Instance();

    static engine::Ref<AdsCallerManager> _instance;
    std::unique_ptr<platform::ads::BannerView> bannerView;
    static int BannerAdCounter;
    std::unique_ptr<platform::ads::InterstitialAd> interstitial;
    platform::ads::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    float deltaTime = 0;
    static std::string outputMessage;
    static void OutputMessage(const std::string& value) { outputMessage = value; }

    std::string AdsAppId;
    std::string AdsBannerAdId;
    std::string AdsIntestritialAdId;
    std::string RewardedAdsAdID;
    std::string SecondNetworkAdId;

    std::string Android_AdsAppId;
    std::string Android_AdsBannerAdId;
    std::string Android_AdsIntestritialAdId;
    std::string Android_RewardedAdsAdID;
    std::string Android_SecondNetworkAdId;

    std::string ios_AdsAppId;
    std::string ios_AdsBannerAdId;
    std::string ios_AdsIntestritialAdId;
    std::string ios_RewardedAdsAdID;
    std::string ios_SecondNetworkAdId;

    void awake() override;
    void start() override;
    void update() override;

    void ShowBanner();
    void HideBanner();
    void RequestBanner();

    void LoadAdCall();
    void PauseAdCall();
    void LevelCompleteAdCall();
    void LevelFailedAdCall();
    void IntestritialAdCall();

    void RewardedAdShowMultiple();

    // Banner events.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const platform::ads::AdFailedToLoadEventArgs& args);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    // Interstitial events.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const platform::ads::AdFailedToLoadEventArgs& args);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    // Rewarded-video events.
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const platform::ads::AdFailedToLoadEventArgs& args);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded(const platform::ads::Reward& args);
    void HandleRewardBasedVideoLeftApplication();

private:
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    platform::ads::AdRequest CreateAdRequest();
    void ShowInterstitialAndRenew();
    bool InterstitialGateOpen() const;
    bool IsInstance() const;
};

}  // namespace game
