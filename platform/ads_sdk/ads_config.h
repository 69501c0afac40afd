#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform::ads {

// How the local ads service behaves. Everything a test or a headless run needs
// to force each event (no fill, no network, early close) is here.
struct AdsConfig {
    // Seconds of SDK time between a load and its answer.
    double latency = 0.5;
    // Share of loads that are filled (0..1); the rest fail with "No fill".
    double fill_rate = 1.0;
    // Seeds the fill draws and the choice of house ad, so runs repeat.
    std::uint64_t seed = 1;
    // Headless: interstitials close and videos finish by themselves after their
    // duration. The desktop waits for the player's close button instead.
    bool auto_close = true;
    // Videos are closed before their end, so no reward is paid.
    bool close_early = false;
    double interstitial_seconds = 5;
    double video_seconds = 10;
    double reward_amount = 1;
    std::string reward_type = "Reward";
    // Build engine UI objects so ads are seen and can be clicked.
    bool draw_overlay = false;
    // House-ad definitions; empty: <content>/ads.
    std::filesystem::path ads_dir;
    // Network reachability; unset: asks the device services when there are any,
    // else reachable.
    std::function<bool()> network_reachable;
    // Opens a promoted link; unset: through the device services when there are any.
    std::function<bool(const std::string& url)> open_link;
};

// Options: --ads-fill 0..1, --ads-latency S, --ads-seed N, --ads-video-seconds S,
// --ads-interstitial-seconds S, --ads-close-early, --ads-auto-close on|off,
// --ads-overlay on|off. Returns false when `opt` is not an ads option; `err` is
// set when the value is bad. --ads-close-early takes no value (see below).
bool parse_ads_option(std::string_view opt, std::string_view value, AdsConfig& config, std::string& err);
// Whether the option is followed by a value on the command line.
bool ads_option_takes_value(std::string_view opt);

}  // namespace platform::ads
