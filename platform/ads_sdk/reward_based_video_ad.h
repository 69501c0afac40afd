#pragma once
#include <memory>
#include <string>

#include "platform/ads_sdk/ads_runtime.h"

namespace platform::ads {

// The service's single rewarded video. It pays only when watched to the end.
class RewardBasedVideoAd {
public:
    // The engine's service's video.
    static RewardBasedVideoAd& instance();

    RewardBasedVideoAd(const RewardBasedVideoAd&) = delete;
    RewardBasedVideoAd& operator=(const RewardBasedVideoAd&) = delete;

    void load_ad(const AdRequest& request, const std::string& unit_id);
    bool is_loaded() const;
    void show();
    std::uint64_t id() const { return unit_->id; }

    SdkEvent<>& on_ad_loaded;
    SdkEvent<const AdFailedToLoadEventArgs&>& on_ad_failed_to_load;
    SdkEvent<>& on_ad_opening;
    SdkEvent<>& on_ad_started;
    SdkEvent<>& on_ad_closed;
    SdkEvent<const Reward&>& on_ad_rewarded;
    SdkEvent<>& on_ad_leaving_application;

    // Only the service makes the video.
    class Passkey {
        friend class AdsRuntime;
        Passkey() = default;
    };
    RewardBasedVideoAd(AdsRuntime& runtime, std::shared_ptr<AdUnit> unit, Passkey);

private:
    AdsRuntime& runtime_;
    std::shared_ptr<AdUnit> unit_;
};

}  // namespace platform::ads
