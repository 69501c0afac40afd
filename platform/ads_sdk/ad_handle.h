#pragma once
#include <cstdint>
#include <memory>

#include "platform/ads_sdk/ads_runtime.h"

namespace platform::ads {

// What every ad object holds: its unit in the runtime and the events that
// every kind of ad raises. Each kind adds its own calls and events.
class AdHandle {
public:
    AdHandle(const AdHandle&) = delete;
    AdHandle& operator=(const AdHandle&) = delete;

    void show() { runtime_.show(unit_); }
    std::uint64_t id() const { return unit_->id; }

    SdkEvent<>& on_ad_loaded;
    SdkEvent<const AdFailedToLoadEventArgs&>& on_ad_failed_to_load;
    SdkEvent<>& on_ad_opening;
    SdkEvent<>& on_ad_closed;
    SdkEvent<>& on_ad_leaving_application;

protected:
    AdHandle(AdsRuntime& runtime, std::shared_ptr<AdUnit> unit)
        : on_ad_loaded(unit->events.loaded),
          on_ad_failed_to_load(unit->events.failed_to_load),
          on_ad_opening(unit->events.opening),
          on_ad_closed(unit->events.closed),
          on_ad_leaving_application(unit->events.leaving_application),
          runtime_(runtime),
          unit_(std::move(unit)) {}
    ~AdHandle() = default;

    AdsRuntime& runtime_;
    std::shared_ptr<AdUnit> unit_;
};

}  // namespace platform::ads
