#pragma once
#include <memory>
#include <string>

#include "platform/ads_sdk/ads_runtime.h"

namespace platform::ads {

// A banner: shows itself when it loads (unless hidden), until hidden or destroyed.
class BannerView {
public:
    BannerView(std::string unit_id, AdSize size, AdPosition position);  // the engine's service
    BannerView(AdsRuntime& runtime, std::string unit_id, AdSize size, AdPosition position);
    ~BannerView();  // destroys the banner
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void load_ad(const AdRequest& request);
    void show();
    void hide();
    void destroy();
    std::uint64_t id() const { return unit_->id; }
    const AdSize& size() const { return unit_->size; }
    AdPosition position() const { return unit_->position; }

    SdkEvent<>& on_ad_loaded;
    SdkEvent<const AdFailedToLoadEventArgs&>& on_ad_failed_to_load;
    SdkEvent<>& on_ad_opening;
    SdkEvent<>& on_ad_closed;
    SdkEvent<>& on_ad_leaving_application;

private:
    BannerView(AdsRuntime& runtime, std::shared_ptr<AdUnit> unit);
    AdsRuntime& runtime_;
    std::shared_ptr<AdUnit> unit_;
};

}  // namespace platform::ads
