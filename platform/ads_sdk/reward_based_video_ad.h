#pragma once
#include <memory>
#include <string>

#include "platform/ads_sdk/ad_handle.h"

namespace platform::ads {

// The service's single rewarded video. It pays only when watched to the end.
class RewardBasedVideoAd : public AdHandle {
public:
    // The engine's service's video.
    static RewardBasedVideoAd& instance();

    void load_ad(const AdRequest& request, const std::string& unit_id);
    bool is_loaded() const;

    SdkEvent<>& on_ad_started;
    SdkEvent<const Reward&>& on_ad_rewarded;

    // Only the service makes the video.
    class Passkey {
        friend class AdsRuntime;
        Passkey() = default;
    };
    RewardBasedVideoAd(AdsRuntime& runtime, std::shared_ptr<AdUnit> unit, Passkey);
};

}  // namespace platform::ads
