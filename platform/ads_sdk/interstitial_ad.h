#pragma once
#include <memory>
#include <string>

#include "platform/ads_sdk/ads_runtime.h"

namespace platform::ads {

// A full-screen ad, shown once per load. Destroying it while it is on screen
// does not take it off the screen: it runs to its close, as on a phone.
class InterstitialAd {
public:
    explicit InterstitialAd(std::string unit_id);  // the engine's service
    InterstitialAd(AdsRuntime& runtime, std::string unit_id);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void load_ad(const AdRequest& request);
    bool is_loaded() const;
    void show();
    void destroy();
    std::uint64_t id() const { return unit_->id; }

    SdkEvent<>& on_ad_loaded;
    SdkEvent<const AdFailedToLoadEventArgs&>& on_ad_failed_to_load;
    SdkEvent<>& on_ad_opening;
    SdkEvent<>& on_ad_closed;
    SdkEvent<>& on_ad_leaving_application;

private:
    InterstitialAd(AdsRuntime& runtime, std::shared_ptr<AdUnit> unit);
    AdsRuntime& runtime_;
    std::shared_ptr<AdUnit> unit_;
};

}  // namespace platform::ads
