/*
 * Turns one command-line option and its value into a change to an AdsConfig. The return value says
 * whether the option belongs to the ads group, while err tells whether its value was refused; a
 * refused value leaves the config as it was. Numbers and switches go through small strict parsers
 * that write their result only on success.
 */
#include "platform/ads_sdk/ads_config.h"

#include <charconv>
#include <cmath>

namespace platform::ads {
namespace {

// from_chars stops at the first character it cannot use, so "0.5x" leaves p short of the end and
// is refused. It does accept "inf" and "nan", hence the isfinite test.
bool parse_double(std::string_view v, double& out) {
    if (v.empty()) return false;
    double d = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(d)) return false;
    out = d;
    return true;
}

bool parse_on_off(std::string_view v, bool& out) {
    if (v == "on" || v == "1" || v == "true") return out = true, true;
    if (v == "off" || v == "0" || v == "false") return out = false, true;
    return false;
}

std::string quoted(std::string_view v) { return "\"" + std::string(v) + "\""; }

}  // namespace

// An unknown name such as --ads-foo also counts as taking a value.
bool ads_option_takes_value(std::string_view opt) { return opt.starts_with("--ads-") && opt != "--ads-close-early"; }

bool parse_ads_option(std::string_view opt, std::string_view value, AdsConfig& config, std::string& err) {
    double d = 0;
    if (opt == "--ads-fill") {
        if (!parse_double(value, d) || d < 0 || d > 1)
            err = "--ads-fill: expected a number from 0 to 1, got " + quoted(value);
        else
            config.fill_rate = d;
        // True even when err was set: the option was recognised, so the caller has to look at err
        // as well.
        return true;
    }
    if (opt == "--ads-latency" || opt == "--ads-video-seconds" || opt == "--ads-interstitial-seconds") {
        // An hour bounds a typo such as 1e9 that would leave a run waiting forever.
        if (!parse_double(value, d) || d < 0 || d > 3600) {
            err = std::string(opt) + ": expected seconds from 0 to 3600, got " + quoted(value);
        } else if (opt == "--ads-latency") {
            config.latency = d;
        } else if (opt == "--ads-video-seconds") {
            config.video_seconds = d;
        } else {
            config.interstitial_seconds = d;
        }
        return true;
    }
    if (opt == "--ads-seed") {
        std::uint64_t s = 0;
        // For an unsigned target from_chars takes no minus sign, so "-1" fails, as does a number
        // too large for 64 bits.
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
        if (value.empty() || ec != std::errc() || p != value.data() + value.size())
            err = "--ads-seed: expected a non-negative integer, got " + quoted(value);
        else
            config.seed = s;
        return true;
    }
    if (opt == "--ads-close-early") {
        config.close_early = true;
        return true;
    }
    if (opt == "--ads-auto-close" || opt == "--ads-overlay") {
        bool b = false;
        if (!parse_on_off(value, b))
            err = std::string(opt) + ": expected on or off, got " + quoted(value);
        else if (opt == "--ads-auto-close")
            config.auto_close = b;
        else
            config.draw_overlay = b;
        return true;
    }
    // Only names matched by no branch above get here. Claiming them with an error keeps a misspelt
    // ads option from passing as somebody else's.
    if (opt.starts_with("--ads-")) {
        err = "unknown ads option " + quoted(opt);
        return true;
    }
    return false;
}

}  // namespace platform::ads
