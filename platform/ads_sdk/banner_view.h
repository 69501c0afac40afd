#pragma once
#include <memory>
#include <string>

#include "platform/ads_sdk/ad_handle.h"

namespace platform::ads {

// A banner: shows itself when it loads (unless hidden), until hidden or destroyed.
class BannerView : public AdHandle {
public:
    BannerView(std::string unit_id, AdSize size, AdPosition position);  // the engine's service
    BannerView(AdsRuntime& runtime, std::string unit_id, AdSize size, AdPosition position);
    ~BannerView();  // destroys the banner

    void load_ad(const AdRequest& request);
    void hide();
    void destroy();
    const AdSize& size() const { return unit_->size; }
    AdPosition position() const { return unit_->position; }

private:
    BannerView(AdsRuntime& runtime, std::shared_ptr<AdUnit> unit);
};

}  // namespace platform::ads
