#pragma once
#include <string>

namespace platform::ads {

class AdsRuntime;

// Service start-up, as the vendors' SDKs have it.
struct MobileAds {
    static void initialize(const std::string& app_id);  // the engine's service
    static void initialize(AdsRuntime& runtime, const std::string& app_id);
};

}  // namespace platform::ads
