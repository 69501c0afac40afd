/*
 * Keeps one ad manager alive across scene loads and drives banner, interstitial and rewarded video
 * ads through it. awake() picks the ad ids for the running platform and settles which manager is
 * the instance; start() then connects the service, attaches the event handlers and requests the
 * first ads. Other code asks for an ad by storing 1 under an integer key, which update() polls,
 * serves and sets back to 0. The outcome of a rewarded video travels back the same way, through
 * the RewardWacthed key.
 */
#include "game/ads/AdsCallerManager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "game/ads/AdsRelay.h"
#include "game/ads/AdsSupport.h"
#include "game/common/Catalogue.h"
#include "platform/ads_sdk/banner_view.h"
#include "platform/ads_sdk/interstitial_ad.h"
#include "platform/ads_sdk/mobile_ads.h"
#include "platform/ads_sdk/reward_based_video_ad.h"

namespace game {

namespace keys = catalogue::keys;
using ads_support::relay;

// Cached by Instance() or claimed in awake(), whichever comes first.
engine::Ref<AdsCallerManager> AdsCallerManager::_instance;
// Steps of hiding a freshly loaded banner: 0 means nothing is pending, 1 that a banner has loaded
// and must be hidden, 2 that update() has hidden it.
int AdsCallerManager::BannerAdCounter = 0;
std::string AdsCallerManager::outputMessage;

// Defined here, where the banner and interstitial classes are complete, so that the pointers
// owning them can delete them.
AdsCallerManager::~AdsCallerManager() = default;

// Only the id fields, deltaTime and the methods callable by name are listed. The ad event handlers
// are absent because they are attached in code through relay().
void AdsCallerManager::describe(engine::Describer& d) {
    d.field("deltaTime", &AdsCallerManager::deltaTime);
    d.field("AdsAppId", &AdsCallerManager::AdsAppId);
    d.field("AdsBannerAdId", &AdsCallerManager::AdsBannerAdId);
    d.field("AdsIntestritialAdId", &AdsCallerManager::AdsIntestritialAdId);
    d.field("RewardedAdsAdID", &AdsCallerManager::RewardedAdsAdID);
    d.field("SecondNetworkAdId", &AdsCallerManager::SecondNetworkAdId);
    d.field("Android_AdsAppId", &AdsCallerManager::Android_AdsAppId);
    d.field("Android_AdsBannerAdId", &AdsCallerManager::Android_AdsBannerAdId);
    d.field("Android_AdsIntestritialAdId", &AdsCallerManager::Android_AdsIntestritialAdId);
    d.field("Android_RewardedAdsAdID", &AdsCallerManager::Android_RewardedAdsAdID);
    d.field("Android_SecondNetworkAdId", &AdsCallerManager::Android_SecondNetworkAdId);
    d.field("ios_AdsAppId", &AdsCallerManager::ios_AdsAppId);
    d.field("ios_AdsBannerAdId", &AdsCallerManager::ios_AdsBannerAdId);
    d.field("ios_AdsIntestritialAdId", &AdsCallerManager::ios_AdsIntestritialAdId);
    d.field("ios_RewardedAdsAdID", &AdsCallerManager::ios_RewardedAdsAdID);
    d.field("ios_SecondNetworkAdId", &AdsCallerManager::ios_SecondNetworkAdId);
    d.method("ShowBanner", &AdsCallerManager::ShowBanner);
    d.method("HideBanner", &AdsCallerManager::HideBanner);
    d.method("RequestBanner", &AdsCallerManager::RequestBanner);
    d.method("LoadAdCall", &AdsCallerManager::LoadAdCall);
    d.method("PauseAdCall", &AdsCallerManager::PauseAdCall);
    d.method("LevelCompleteAdCall", &AdsCallerManager::LevelCompleteAdCall);
    d.method("LevelFailedAdCall", &AdsCallerManager::LevelFailedAdCall);
    d.method("IntestritialAdCall", &AdsCallerManager::IntestritialAdCall);
    d.method("RewardedAdShowMultiple", &AdsCallerManager::RewardedAdShowMultiple);
}

// Looks the manager up on demand, so a caller that comes before awake() still gets it. The object
// found is marked to survive scene loads, as awake() would do. Returns null when there is no
// current engine or it holds no manager, so callers must check.
AdsCallerManager* AdsCallerManager::Instance() {
    if (!_instance) {
        auto* eng = engine::Engine::current_or_null();
        if (auto* found = eng ? eng->first<AdsCallerManager>() : nullptr) {
            _instance.reset(found);
            found->object().set_keep_across_loads(true);
        }
    }
    return _instance.get();
}

bool AdsCallerManager::IsInstance() const { return _instance.get() == this; }

namespace {

// The five ids one platform's ad networks need, as the manager's fields.
struct IdFields {
    // The members are references, so passing this struct by value still lets fill() and assign()
    // write into the manager's own strings.
    std::string &app, &banner, &interstitial, &rewarded, &second_network;
};

void fill(IdFields ids, const ads_support::AdIds& configured) {
    using ads_support::fill_unset;
    fill_unset(ids.app, configured.app_id);
    fill_unset(ids.banner, configured.banner);
    fill_unset(ids.interstitial, configured.interstitial);
    fill_unset(ids.rewarded, configured.rewarded);
    fill_unset(ids.second_network, configured.second_network);
}

// Copies the strings unconditionally: an empty source id replaces whatever the target held.
void assign(IdFields to, IdFields from) {
    to.app = from.app;
    to.banner = from.banner;
    to.interstitial = from.interstitial;
    to.rewarded = from.rewarded;
    to.second_network = from.second_network;
}

}  // namespace

void AdsCallerManager::awake() {
    IdFields android{Android_AdsAppId, Android_AdsBannerAdId, Android_AdsIntestritialAdId, Android_RewardedAdsAdID,
                     Android_SecondNetworkAdId};
    IdFields ios{ios_AdsAppId, ios_AdsBannerAdId, ios_AdsIntestritialAdId, ios_RewardedAdsAdID, ios_SecondNetworkAdId};
    IdFields in_use{AdsAppId, AdsBannerAdId, AdsIntestritialAdId, RewardedAdsAdID, SecondNetworkAdId};
    // All three sets are filled before the switch, because assign() copies values as they are at
    // that moment. On Android the desktop ids in in_use are then overwritten; on any other
    // platform than Android or iOS they stay in use.
    fill(android, ads_support::configured_ids("android"));
    fill(ios, ads_support::configured_ids("ios"));
    fill(in_use, ads_support::configured_ids("desktop"));

    switch (ads_support::running_platform()) {
        case ads_support::RunningPlatform::Android:
            assign(in_use, android);
            break;
        case ads_support::RunningPlatform::IOS:
            assign(in_use, ios);
            break;
        case ads_support::RunningPlatform::Other:
            break;
    }

    // Comes before the instance check, so a duplicate manager waking in a later scene also clears
    // the previous reward result.
    ads_support::set_int(keys::RewardWacthed, 0);

    // There are three cases. With no instance yet, this object claims the role; if another manager
    // holds it, this whole object is destroyed; and if Instance() already chose this one, nothing
    // is left to do.
    if (!_instance) {
        _instance.reset(this);
        object().set_keep_across_loads(true);
    } else if (!IsInstance()) {
        engine().destroy(object());
    }
}

void AdsCallerManager::start() {
    // A duplicate is removed at the end of its first frame; until then it stays out.
    if (!IsInstance()) return;
    BannerAdCounter = 0;
    // Offline, start() ends here without attaching handlers or requesting ads, and it does not try
    // again later. The methods below therefore test their ad pointers before use.
    if (!ads_support::network_reachable()) return;
    ads_support::connect_ads_service();
    // Relies on awake() having already put the platform's id into AdsAppId.
    platform::ads::MobileAds::initialize(AdsAppId);

    // The rewarded video object is shared and owned by the SDK, so this is a borrowed pointer. Its
    // handlers are attached once here, whereas banners and interstitials are new objects each time
    // and get theirs with each request.
    rewardBasedVideo = &platform::ads::RewardBasedVideoAd::instance();
    rewardBasedVideo->on_ad_loaded += relay(*this, &AdsCallerManager::HandleRewardBasedVideoLoaded);
    rewardBasedVideo->on_ad_failed_to_load += relay(*this, &AdsCallerManager::HandleRewardBasedVideoFailedToLoad);
    rewardBasedVideo->on_ad_opening += relay(*this, &AdsCallerManager::HandleRewardBasedVideoOpened);
    rewardBasedVideo->on_ad_started += relay(*this, &AdsCallerManager::HandleRewardBasedVideoStarted);
    rewardBasedVideo->on_ad_closed += relay(*this, &AdsCallerManager::HandleRewardBasedVideoClosed);
    rewardBasedVideo->on_ad_rewarded += relay(*this, &AdsCallerManager::HandleRewardBasedVideoRewarded);
    rewardBasedVideo->on_ad_leaving_application +=
        relay(*this, &AdsCallerManager::HandleRewardBasedVideoLeftApplication);

    // Requested only after the handlers above are in place, so that no load or failure event is
    // missed.
    RequestRewardBasedVideo();
    RequestBanner();
    RequestInterstitial();
}

// Does nothing while offline or when the playServicesCheck value is not 0, leaving any existing
// banner in place. Otherwise the old view is released before its replacement is built, so two
// banners never exist side by side.
void AdsCallerManager::RequestBanner() {
    if (!ads_support::network_reachable() || ads_support::get_int(keys::playServicesCheck) != 0) return;
    if (bannerView) bannerView.reset();
    using platform::ads::AdSize;
    bannerView = std::make_unique<platform::ads::BannerView>(
        AdsBannerAdId, AdSize::current_orientation_anchored_adaptive(AdSize::kFullWidth),
        platform::ads::AdPosition::Top);
    bannerView->on_ad_loaded += relay(*this, &AdsCallerManager::HandleAdLoaded);
    bannerView->on_ad_failed_to_load += relay(*this, &AdsCallerManager::HandleAdFailedToLoad);
    bannerView->on_ad_opening += relay(*this, &AdsCallerManager::HandleAdOpened);
    bannerView->on_ad_closed += relay(*this, &AdsCallerManager::HandleAdClosed);
    bannerView->on_ad_leaving_application += relay(*this, &AdsCallerManager::HandleAdLeftApplication);
    // Loading comes last, once all the handlers are attached. Success sets BannerAdCounter to 1,
    // which makes update() hide the new banner until ShowBanner() is called.
    bannerView->load_ad(CreateAdRequest());
}

// Makes no network check of its own: start() calls it after testing the connection, and
// ShowInterstitialAndRenew() calls it after showing an ad.
void AdsCallerManager::RequestInterstitial() {
    if (interstitial) interstitial.reset();
    interstitial = std::make_unique<platform::ads::InterstitialAd>(AdsIntestritialAdId);
    interstitial->on_ad_loaded += relay(*this, &AdsCallerManager::HandleInterstitialLoaded);
    interstitial->on_ad_failed_to_load += relay(*this, &AdsCallerManager::HandleInterstitialFailedToLoad);
    interstitial->on_ad_opening += relay(*this, &AdsCallerManager::HandleInterstitialOpened);
    interstitial->on_ad_closed += relay(*this, &AdsCallerManager::HandleInterstitialClosed);
    interstitial->on_ad_leaving_application += relay(*this, &AdsCallerManager::HandleInterstitialLeftApplication);
    interstitial->load_ad(CreateAdRequest());
}

void AdsCallerManager::RequestRewardBasedVideo() {
    // The pointer is set only in start(), so after an offline start this makes no request.
    if (rewardBasedVideo) rewardBasedVideo->load_ad(CreateAdRequest(), RewardedAdsAdID);
}

platform::ads::AdRequest AdsCallerManager::CreateAdRequest() { return ads_support::standard_request(); }

void AdsCallerManager::ShowBanner() {
    // The memory limit is strict: a device reporting exactly 512 MB shows no banner.
    if (ads_support::get_int(keys::playServicesCheck) == 0 && ads_support::total_memory_mb() > 512 && bannerView)
        bannerView->show();
}

void AdsCallerManager::HideBanner() {
    if (ads_support::network_reachable() && bannerView) bannerView->hide();
}

// Guards only the flags polled in update(). Calling LoadAdCall() or its siblings directly bypasses
// these conditions.
bool AdsCallerManager::InterstitialGateOpen() const {
    return ads_support::network_reachable() && ads_support::get_int(keys::playServicesCheck) == 0 &&
           ads_support::total_memory_mb() > 512;
}

void AdsCallerManager::update() {
    if (!IsInstance()) return;
    // Hides each newly loaded banner once. Moving on to 2 keeps later frames from undoing a
    // ShowBanner() call; the next successful load sets 1 again.
    if (BannerAdCounter == 1) {
        if (bannerView) bannerView->hide();
        BannerAdCounter = 2;
    }
    // While the gate is closed the flags are left untouched, so a request made offline waits and
    // is served once the gate opens.
    if (InterstitialGateOpen()) {
        struct Flag {
            const char* key;
            void (AdsCallerManager::*call)();
        };
        // Order is priority, and at most one flag is served per frame. If the load and pause flags
        // are both 1, the load request runs now and the pause request waits for the next frame
        // with the gate open.
        static constexpr Flag kByPriority[] = {
            {keys::LoadAdCallDB, &AdsCallerManager::LoadAdCall},
            {keys::PauseAdCallDB, &AdsCallerManager::PauseAdCall},
            {keys::LvlCompleteAdCallDB, &AdsCallerManager::LevelCompleteAdCall},
            {keys::LvlFailedAdCallDB, &AdsCallerManager::LevelFailedAdCall},
        };
        for (const auto& f : kByPriority) {
            if (ads_support::get_int(f.key) != 1) continue;
            (this->*f.call)();
            // Cleared whether or not an ad appeared, so a request that finds no loaded
            // interstitial is used up rather than repeated every frame.
            ads_support::set_int(f.key, 0);
            break;
        }
    }
    // Kept outside the gate on purpose of its offline branch: RewardedAdShowMultiple() must run
    // without a network to record that no reward video was shown.
    if (ads_support::get_int(keys::RewardAdCallDB) == 1) {
        RewardedAdShowMultiple();
        ads_support::set_int(keys::RewardAdCallDB, 0);
    }
}

// Without an interstitial (the manager started offline) the request is dropped.
void AdsCallerManager::ShowInterstitialAndRenew() {
    if (interstitial && interstitial->is_loaded()) {
        interstitial->show();
        // The next interstitial starts loading straight after this one is shown. Until it has
        // loaded, further calls show nothing.
        RequestInterstitial();
    }
}

// The first four are the targets of the flag table in update(). IntestritialAdCall() has no flag
// there and is reached by a direct call or by its registered name.
void AdsCallerManager::LoadAdCall() { ShowInterstitialAndRenew(); }
void AdsCallerManager::PauseAdCall() { ShowInterstitialAndRenew(); }
void AdsCallerManager::LevelCompleteAdCall() { ShowInterstitialAndRenew(); }
void AdsCallerManager::LevelFailedAdCall() { ShowInterstitialAndRenew(); }
void AdsCallerManager::IntestritialAdCall() { ShowInterstitialAndRenew(); }

void AdsCallerManager::RewardedAdShowMultiple() {
    if (!ads_support::network_reachable()) {
        // Whoever waits for the reward reads this key. Offline the refusal is written at once;
        // after a shown video, the earned value comes from HandleRewardBasedVideoRewarded(). When
        // online with no video loaded, the key keeps its value.
        ads_support::set_int(keys::RewardWacthed, catalogue::kRewardNotShown);
    } else if (rewardBasedVideo && rewardBasedVideo->is_loaded()) {
        rewardBasedVideo->show();
    }
}

void AdsCallerManager::HandleAdLoaded() {
    engine::log_info("HandleAdLoaded event received");
    // Only marks the banner; the hiding itself is done by update().
    BannerAdCounter = 1;
}
void AdsCallerManager::HandleAdFailedToLoad(const platform::ads::AdFailedToLoadEventArgs& args) {
    engine::log_info("HandleFailedToReceiveAd event received with message: " + args.message);
    // Drops a hide that was still pending, as there is no newly loaded banner to hide.
    BannerAdCounter = 0;
}
void AdsCallerManager::HandleAdOpened() { engine::log_info("HandleAdOpened event received"); }
void AdsCallerManager::HandleAdClosed() { engine::log_info("HandleAdClosed event received"); }
void AdsCallerManager::HandleAdLeftApplication() { engine::log_info("HandleAdLeftApplication event received"); }

// The interstitial handlers only log. Renewal is tied to showing the ad, not to its closed event,
// and a failed load is not retried here.
void AdsCallerManager::HandleInterstitialLoaded() { engine::log_info("HandleInterstitialLoaded event received"); }
void AdsCallerManager::HandleInterstitialFailedToLoad(const platform::ads::AdFailedToLoadEventArgs& args) {
    engine::log_info("HandleInterstitialFailedToLoad event received with message: " + args.message);
}
void AdsCallerManager::HandleInterstitialOpened() { engine::log_info("HandleInterstitialOpened event received"); }
void AdsCallerManager::HandleInterstitialClosed() { engine::log_info("HandleInterstitialClosed event received"); }
void AdsCallerManager::HandleInterstitialLeftApplication() {
    engine::log_info("HandleInterstitialLeftApplication event received");
}

void AdsCallerManager::HandleRewardBasedVideoLoaded() {
    engine::log_info("HandleRewardBasedVideoLoaded event received");
}
void AdsCallerManager::HandleRewardBasedVideoFailedToLoad(const platform::ads::AdFailedToLoadEventArgs& args) {
    engine::log_info("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}
void AdsCallerManager::HandleRewardBasedVideoOpened() {
    engine::log_info("HandleRewardBasedVideoOpened event received");
}
void AdsCallerManager::HandleRewardBasedVideoStarted() {
    engine::log_info("HandleRewardBasedVideoStarted event received");
}
// Closing the video does not touch the reward key, so closing alone grants nothing.
void AdsCallerManager::HandleRewardBasedVideoClosed() {
    engine::log_info("HandleRewardBasedVideoClosed event received");
}
void AdsCallerManager::HandleRewardBasedVideoRewarded(const platform::ads::Reward& args) {
    engine::log_info("HandleRewardBasedVideoRewarded event received for " + ads_support::amount_text(args.amount) +
                     " " + args.type);
    // The only place that records an earned reward. The amount and type from the network are just
    // logged; the stored value is the same whatever they are.
    ads_support::set_int(keys::RewardWacthed, catalogue::kRewardEarned);
}
void AdsCallerManager::HandleRewardBasedVideoLeftApplication() {
    engine::log_info("HandleRewardBasedVideoLeftApplication event received");
}

VELMORA_COMPONENT(AdsCallerManager)

VELMORA_STATIC_RESET(AdsCallerManager) {
    // Statics outlive any single manager, so all three are put back to their initial state here. A
    // leftover instance reference would otherwise make a new manager treat itself as a duplicate
    // in awake().
    AdsCallerManager::_instance.reset();
    AdsCallerManager::BannerAdCounter = 0;
    AdsCallerManager::outputMessage.clear();
}

}  // namespace game
