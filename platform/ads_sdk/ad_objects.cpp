/*
 * Connects the banner, interstitial and rewarded video objects to the ads runtime, which carries
 * out each call on the unit the object holds. Construction runs in steps: take the shared runtime
 * if none was given, have it create a unit, then hand both to AdHandle. Banners and interstitials
 * destroy their unit when they die, while the rewarded ad is a single object fetched from the
 * runtime.
 */
#include "platform/ads_sdk/ads_module.h"
#include "platform/ads_sdk/banner_view.h"
#include "platform/ads_sdk/interstitial_ad.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/ads_sdk/reward_based_video_ad.h"

namespace platform::ads {

BannerView::BannerView(std::string unit_id, AdSize size, AdPosition position)
    : BannerView(runtime(), std::move(unit_id), size, position) {}

BannerView::BannerView(AdsRuntime& rt, std::string unit_id, AdSize size, AdPosition position)
    : BannerView(rt, rt.create_unit(AdKind::Banner, std::move(unit_id), size, position)) {}

BannerView::BannerView(AdsRuntime& rt, std::shared_ptr<AdUnit> unit) : AdHandle(rt, std::move(unit)) {}

// AdHandle's own destructor tells the runtime nothing, so the unit has to be given up here.
BannerView::~BannerView() { destroy(); }
void BannerView::load_ad(const AdRequest& request) { runtime_.load(unit_, request); }
void BannerView::hide() { runtime_.hide(unit_); }
void BannerView::destroy() { runtime_.destroy(unit_); }

InterstitialAd::InterstitialAd(std::string unit_id) : InterstitialAd(runtime(), std::move(unit_id)) {}

InterstitialAd::InterstitialAd(AdsRuntime& rt, std::string unit_id)
    : InterstitialAd(rt, rt.create_unit(AdKind::Interstitial, std::move(unit_id), AdSize{}, AdPosition::Center)) {}

InterstitialAd::InterstitialAd(AdsRuntime& rt, std::shared_ptr<AdUnit> unit) : AdHandle(rt, std::move(unit)) {}

InterstitialAd::~InterstitialAd() { destroy(); }
void InterstitialAd::load_ad(const AdRequest& request) { runtime_.load(unit_, request); }
bool InterstitialAd::is_loaded() const { return runtime_.is_loaded(unit_); }
void InterstitialAd::destroy() { runtime_.destroy(unit_); }

RewardBasedVideoAd& RewardBasedVideoAd::instance() { return runtime().reward_based_video(); }

// The unit is copied into the base, not moved, because the two event references are still bound
// through it afterwards.
RewardBasedVideoAd::RewardBasedVideoAd(AdsRuntime& rt, std::shared_ptr<AdUnit> unit, Passkey)
    : AdHandle(rt, unit), on_ad_started(unit->events.started), on_ad_rewarded(unit->events.rewarded) {}

void RewardBasedVideoAd::load_ad(const AdRequest& request, const std::string& unit_id) {
    runtime_.load(unit_, request, unit_id);
}
bool RewardBasedVideoAd::is_loaded() const { return runtime_.is_loaded(unit_); }

void MobileAds::initialize(const std::string& app_id) { runtime().initialize(app_id); }
void MobileAds::initialize(AdsRuntime& rt, const std::string& app_id) { rt.initialize(app_id); }

}  // namespace platform::ads
