#pragma once
#include <memory>
#include <string>

#include "platform/ads_sdk/ad_handle.h"

namespace platform::ads {

// A full-screen ad, shown once per load. Destroying it while it is on screen
// does not take it off the screen: it runs to its close, as on a phone.
class InterstitialAd : public AdHandle {
public:
    explicit InterstitialAd(std::string unit_id);  // the engine's service
    InterstitialAd(AdsRuntime& runtime, std::string unit_id);
    ~InterstitialAd();

    void load_ad(const AdRequest& request);
    bool is_loaded() const;
    void destroy();

private:
    InterstitialAd(AdsRuntime& runtime, std::shared_ptr<AdUnit> unit);
};

}  // namespace platform::ads
