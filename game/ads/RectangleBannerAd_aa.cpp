/*
 * Loads a medium-rectangle banner ahead of time and keeps it hidden until other code asks for it.
 * The ids are settled in awake, start initializes the SDK with them and requests the banner, and
 * the SDK's events come back through relay on the main thread. A finished load sets the static
 * BannerAdCounter, which the next update answers by hiding the view. After that, ShowBanner and
 * HideBanner only switch the visibility of the loaded view.
 */
#include "game/ads/RectangleBannerAd_aa.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "game/ads/AdsRelay.h"
#include "game/ads/AdsSupport.h"
#include "game/common/Catalogue.h"
#include "platform/ads_sdk/banner_view.h"
#include "platform/ads_sdk/mobile_ads.h"

namespace game {

namespace keys = catalogue::keys;
using ads_support::relay;

// 0 means nothing has loaded, 1 that a load finished and the view still has to be hidden, 2 that
// this hide is done. It is static, so all instances share it.
int RectangleBannerAd_aa::BannerAdCounter = 0;

RectangleBannerAd_aa::~RectangleBannerAd_aa() = default;

void RectangleBannerAd_aa::describe(engine::Describer& d) {
    d.field("AdsAppId", &RectangleBannerAd_aa::AdsAppId);
    d.field("AdsBannerAdId", &RectangleBannerAd_aa::AdsBannerAdId);
    d.field("Android_AdsAppId", &RectangleBannerAd_aa::Android_AdsAppId);
    d.field("Android_AdsBannerAdId", &RectangleBannerAd_aa::Android_AdsBannerAdId);
    d.field("ios_AdsAppId", &RectangleBannerAd_aa::ios_AdsAppId);
    d.field("ios_AdsBannerAdId", &RectangleBannerAd_aa::ios_AdsBannerAdId);
    d.method("RequestBanner", &RectangleBannerAd_aa::RequestBanner);
    d.method("ShowBanner", &RectangleBannerAd_aa::ShowBanner);
    d.method("HideBanner", &RectangleBannerAd_aa::HideBanner);
}

// Has to finish before start, which passes AdsAppId to the SDK and AdsBannerAdId to the view. Each
// field left empty in the scene is filled from the settings file first; only then is the running
// platform's pair chosen.
void RectangleBannerAd_aa::awake() {
    using ads_support::fill_unset;
    auto android = ads_support::configured_ids("android");
    fill_unset(Android_AdsAppId, android.app_id);
    fill_unset(Android_AdsBannerAdId, android.rectangle);
    auto ios = ads_support::configured_ids("ios");
    fill_unset(ios_AdsAppId, ios.app_id);
    fill_unset(ios_AdsBannerAdId, ios.rectangle);
    auto desktop = ads_support::configured_ids("desktop");
    fill_unset(AdsAppId, desktop.app_id);
    fill_unset(AdsBannerAdId, desktop.rectangle);

    // On a phone the platform's pair overwrites AdsAppId and AdsBannerAdId even if the scene set
    // them. Elsewhere those two keep their scene or "desktop" values.
    switch (ads_support::running_platform()) {
        case ads_support::RunningPlatform::Android:
            AdsAppId = Android_AdsAppId;
            AdsBannerAdId = Android_AdsBannerAdId;
            break;
        case ads_support::RunningPlatform::IOS:
            AdsAppId = ios_AdsAppId;
            AdsBannerAdId = ios_AdsBannerAdId;
            break;
        case ads_support::RunningPlatform::Other:
            break;
    }
}

void RectangleBannerAd_aa::start() {
    ads_support::connect_ads_service();
    platform::ads::MobileAds::initialize(AdsAppId);
    BannerAdCounter = 0;
    RequestBanner();
}

// Can be called again to replace the banner. If the network is down, the saved playServicesCheck
// is nonzero or memory is 512 MB or less, it returns early and leaves an existing view untouched.
void RectangleBannerAd_aa::RequestBanner() {
    if (!ads_support::network_reachable() || ads_support::get_int(keys::playServicesCheck) != 0 ||
        ads_support::total_memory_mb() <= 512)
        return;
    // Destroys the old view before the new one is built; a plain assignment would construct the
    // new view while the old one still exists.
    if (bannerView) bannerView.reset();
    bannerView = std::make_unique<platform::ads::BannerView>(AdsBannerAdId, platform::ads::AdSize::medium_rectangle(),
                                                             platform::ads::AdPosition::BottomLeft);
    // The handlers are attached before load_ad, so an event raised early in the load still finds
    // them.
    bannerView->on_ad_loaded += relay(*this, &RectangleBannerAd_aa::HandleAdLoaded);
    bannerView->on_ad_failed_to_load += relay(*this, &RectangleBannerAd_aa::HandleAdFailedToLoad);
    bannerView->on_ad_opening += relay(*this, &RectangleBannerAd_aa::HandleAdOpened);
    bannerView->on_ad_closed += relay(*this, &RectangleBannerAd_aa::HandleAdClosed);
    bannerView->on_ad_leaving_application += relay(*this, &RectangleBannerAd_aa::HandleAdLeftApplication);
    bannerView->load_ad(ads_support::standard_request());
}

void RectangleBannerAd_aa::update() {
    // Runs once per finished load: moving on to 2 keeps later frames from hiding a banner that
    // ShowBanner has since made visible.
    if (BannerAdCounter == 1) {
        if (bannerView) bannerView->hide();
        BannerAdCounter = 2;
    }
}

void RectangleBannerAd_aa::ShowBanner() {
    auto screen = ads_support::screen_size();
    // Both dimensions must reach the minimum, so a 720x1280 portrait screen shows no banner. The
    // saved flag and memory are tested again because the flag may have changed since the request.
    if (screen.x >= 1280 && screen.y >= 720 && ads_support::get_int(keys::playServicesCheck) == 0 &&
        ads_support::total_memory_mb() > 512 && bannerView)
        bannerView->show();
}

void RectangleBannerAd_aa::HideBanner() {
    if (bannerView) bannerView->hide();
}

void RectangleBannerAd_aa::HandleAdLoaded() {
    engine::log_info("HandleAdLoaded event received");
    BannerAdCounter = 1;
}
void RectangleBannerAd_aa::HandleAdFailedToLoad(const platform::ads::AdFailedToLoadEventArgs& args) {
    engine::log_info("HandleFailedToReceiveAd event received with message: " + args.message);
    // Back to 0, so update has nothing to hide after a failed load.
    BannerAdCounter = 0;
}
void RectangleBannerAd_aa::HandleAdOpened() { engine::log_info("HandleAdOpened event received"); }
void RectangleBannerAd_aa::HandleAdClosed() { engine::log_info("HandleAdClosed event received"); }
void RectangleBannerAd_aa::HandleAdLeftApplication() { engine::log_info("HandleAdLeftApplication event received"); }

VELMORA_COMPONENT(RectangleBannerAd_aa)

VELMORA_STATIC_RESET(RectangleBannerAd_aa) { RectangleBannerAd_aa::BannerAdCounter = 0; }

}  // namespace game
