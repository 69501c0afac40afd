#pragma once
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "platform/ads_sdk/banner_view.h"

namespace engine {
class Describer;
}

namespace game {

// The medium-rectangle banner in the bottom-left corner of the pause and result
// screens. An ordinary scene component; the level controller finds it by type.
class RectangleBannerAd_aa : public engine::Component {
public:
    ~RectangleBannerAd_aa() override;
    static void describe(engine::Describer& d);

    std::unique_ptr<platform::ads::BannerView> bannerView;
    std::string AdsAppId;
    std::string AdsBannerAdId;
    static int BannerAdCounter;
    std::string Android_AdsAppId;
    std::string Android_AdsBannerAdId;
    std::string ios_AdsAppId;
    std::string ios_AdsBannerAdId;

    void awake() override;
    void start() override;
    void update() override;

    void RequestBanner();
    void ShowBanner();
    void HideBanner();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const platform::ads::AdFailedToLoadEventArgs& args);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
};

}  // namespace game
