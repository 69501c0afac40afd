/*
 * Turns command line options and environment variables into forced device settings, and runs the
 * device services that use them. Both sources share one option table and one value parser, which
 * fill a DeviceOverrides; apply() then copies the fields that were set into the service. Requests
 * from the game are checked, then recorded for later reading or passed on. A resolution request
 * waits until end_frame(), and a link must pass the filter before an opener gets it.
 */
#include "engine/device/device_services.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "engine/core/links.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kMaxMemoryMb = 1 << 20;  // 1 TiB
constexpr int kMaxScreenSide = 16384;

enum class Kind { Platform, Offline, MemoryMb, StoreApp, Screen };

struct OptionInfo {
    std::string_view option;
    std::string_view env;
    Kind kind;
    bool takes_value;
    std::string_view accepted;  // for error messages
};

// One row ties an option to its variable, its parser branch and the text for error messages. The
// takes_value flag concerns the command line only: --offline stands alone there, while
// VELMORA_OFFLINE is read for its value.
constexpr OptionInfo kOptions[] = {
    {"--platform", "VELMORA_PLATFORM", Kind::Platform, true, "one of android, ios, desktop"},
    {"--offline", "VELMORA_OFFLINE", Kind::Offline, false, "1 or 0 (true/false, yes/no)"},
    {"--memory-mb", "VELMORA_MEMORY_MB", Kind::MemoryMb, true, "a number of megabytes from 1 to 1048576"},
    {"--store-app", "VELMORA_STORE_APP", Kind::StoreApp, true, "one of present, absent"},
    {"--screen", "VELMORA_SCREEN", Kind::Screen, true, "WIDTHxHEIGHT with sides from 1 to 16384, for example 1280x720"},
};

const OptionInfo* find_option(std::string_view opt) {
    for (const auto& o : kOptions)
        if (o.option == opt) return &o;
    return nullptr;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Accepts the text only when all of it is one decimal number within lo..hi. Trailing characters as
// in "12x", a leading space or plus sign, and numbers too large for int all fail, and `out` is
// written only on success.
bool parse_whole(std::string_view s, int lo, int hi, int& out) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// `label` is the option or the variable, so the message says where the bad value came from.
bool parse_value(const OptionInfo& info, bool from_env, std::string_view value, DeviceOverrides& o,
                 std::string& error) {
    const std::string lab(from_env ? info.env : info.option);
    // Fills in the message and returns false, so a branch can end with `return bad()`. A rejected
    // value leaves `o` as it was.
    auto bad = [&] {
        error = lab + ": " + quoted(value) + " is not " + std::string(info.accepted);
        return false;
    };
    switch (info.kind) {
        case Kind::Platform: {
            std::string v = lower(value);
            if (v == "android")
                o.platform = Platform::Android;
            else if (v == "ios")
                o.platform = Platform::Ios;
            else if (v == "desktop")
                o.platform = Platform::Desktop;
            else
                return bad();
            return true;
        }
        case Kind::Offline: {
            // On the command line the option's presence means offline, so an attached value is an
            // error. The variable can also say 0, which forces the device online.
            if (!from_env) {
                if (!value.empty()) {
                    error = lab + " takes no value (got " + quoted(value) + ")";
                    return false;
                }
                o.offline = true;
                return true;
            }
            std::string v = lower(value);
            if (v == "1" || v == "true" || v == "yes" || v == "on")
                o.offline = true;
            else if (v == "0" || v == "false" || v == "no" || v == "off")
                o.offline = false;
            else
                return bad();
            return true;
        }
        case Kind::MemoryMb: {
            int mb = 0;
            if (!parse_whole(value, 1, kMaxMemoryMb, mb)) return bad();
            o.memory_mb = mb;
            return true;
        }
        case Kind::StoreApp: {
            std::string v = lower(value);
            if (v == "present")
                o.store_app_present = true;
            else if (v == "absent")
                o.store_app_present = false;
            else
                return bad();
            return true;
        }
        case Kind::Screen: {
            // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails
            // because "720x2" is not a whole number. The test for a missing x must come first,
            // since x + 1 is used as an offset.
            auto x = value.find_first_of("xX");
            int w = 0, h = 0;
            if (x == std::string_view::npos || !parse_whole(value.substr(0, x), 1, kMaxScreenSide, w) ||
                !parse_whole(value.substr(x + 1), 1, kMaxScreenSide, h))
                return bad();
            o.screen = std::make_pair(w, h);
            return true;
        }
    }
    return false;
}

// Hostile or broken link text must not garble the log.
std::string printable(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 200)) {
        // Without the cast, bytes above 0x7f could be negative where char is signed and would
        // count as control characters. As it is, UTF-8 text passes through.
        auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (s.size() > 200) out += "...";
    return out;
}

}  // namespace

const char* platform_name(Platform p) {
    switch (p) {
        case Platform::Desktop:
            return "desktop";
        case Platform::Android:
            return "android";
        case Platform::Ios:
            return "ios";
    }
    return "desktop";
}

bool is_device_option(std::string_view opt, bool* takes_value) {
    const OptionInfo* info = find_option(opt);
    // `takes_value` is written only for a known option; for others the caller's variable keeps its
    // value.
    if (info && takes_value) *takes_value = info->takes_value;
    return info != nullptr;
}

bool parse_device_option(std::string_view opt, std::string_view value, DeviceOverrides& o, std::string& error) {
    const OptionInfo* info = find_option(opt);
    if (!info) {
        error = "unknown device option " + quoted(opt);
        return false;
    }
    // Catches a missing value here, so the message says one is needed instead of quoting an empty
    // string.
    if (info->takes_value && value.empty()) {
        error = std::string(opt) + " needs a value: " + std::string(info->accepted);
        return false;
    }
    return parse_value(*info, false, value, o, error);
}

// A given get_env replaces the process environment, which lets a test supply its own variables.
// Reading stops at the first bad value, and fields from variables already read stay set in `o`.
bool read_device_environment(DeviceOverrides& o, std::string& error,
                             const std::function<const char*(const char*)>& get_env) {
    for (const auto& info : kOptions) {
        std::string name(info.env);
        const char* v = get_env ? get_env(name.c_str()) : std::getenv(name.c_str());
        if (!v || !*v) continue;
        if (!parse_value(info, true, v, o, error)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

void DeviceServices::apply(const DeviceOverrides& o) {
    // Unset fields leave the current state alone, so overrides can be applied in turn and the
    // later one wins where both set a field.
    if (o.platform) platform_ = *o.platform;
    // Forcing online always reports the local network, never the carrier.
    if (o.offline) reachability_ = *o.offline ? NetworkReachability::NotReachable : NetworkReachability::ViaLocalArea;
    if (o.memory_mb) memory_mb_ = *o.memory_mb;
    if (o.store_app_present) store_app_present_ = *o.store_app_present;
    // Takes effect at once, unlike set_resolution(), which waits for the end of the frame.
    if (o.screen) set_screen_size(o.screen->first, o.screen->second);
}

void DeviceServices::vibrate() {
    ++vibrations_;
    log_info("device: vibrate");
}

// The style is looked at only when the spinner starts. With DontShow a start leaves it hidden, and
// also hides one that was showing.
void DeviceServices::start_spinner() { spinner_shown_ = spinner_style_ != SpinnerStyle::DontShow; }

void DeviceServices::set_resolution(int width, int height, bool fullscreen) {
    // Sizes out of range are refused as a whole, not clamped, and an earlier request still pending
    // stays in place.
    if (width <= 0 || height <= 0 || width > kMaxScreenSide || height > kMaxScreenSide) {
        log_warning("device: ignored resolution request " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    // Two copies: end_frame() uses up the pending one, while the last one stays readable through
    // last_resolution_request(). Of several requests in one frame, the last valid one wins.
    last_resolution_ = pending_resolution_ = ResolutionRequest{width, height, fullscreen};
}

// Clamps instead of refusing, so a reported size of 0x0 is stored as 1x1 and neither side is ever
// zero.
void DeviceServices::set_screen_size(int width, int height) {
    width_ = std::clamp(width, 1, kMaxScreenSide);
    height_ = std::clamp(height, 1, kMaxScreenSide);
}

void DeviceServices::end_frame() {
    if (!pending_resolution_) return;
    set_screen_size(pending_resolution_->width, pending_resolution_->height);
    fullscreen_ = pending_resolution_->fullscreen;
    // Without this reset the old request would be applied again every frame, overwriting any size
    // reported since.
    pending_resolution_.reset();
}

bool DeviceServices::is_allowed_link(std::string_view url) { return openable_link(url).has_value(); }

bool DeviceServices::open_link(std::string_view url) {
    // From here on the checked text is used, not the caller's: it is what gets recorded, logged
    // and opened.
    const std::optional<std::string> checked = openable_link(url);
    if (!checked) {
        log_warning("device: refused to open link \"" + printable(url) +
                    "\": only https: and mailto: links are opened");
        return false;
    }
    const std::string& u = *checked;
    // A change in length is taken as the sign that mail fields were removed.
    if (u.size() != url.size()) log_warning("device: mail link fields other than subject and body dropped: " + u);
    // Recorded before the opener runs, so opened_links() also holds links whose opening then
    // failed. Refused links never get here.
    opened_links_.push_back(u);
    if (link_opener_) {
        if (link_opener_->open(u)) return true;
        log_warning("device: could not open link " + u);
        return false;
    }
    // With no opener plugged in, logging the link counts as success.
    log_info("device: open link " + u);
    return true;
}

void DeviceServices::capture_screenshot(const std::filesystem::path& path, int scale) {
    // Keeps the multiplier within 1 to 8: 0 becomes 1 and 20 becomes 8. Requests pile up in order
    // until take_screenshot_requests() empties the list.
    screenshots_.push_back({path, std::clamp(scale, 1, 8)});
}

bool DeviceServices::is_app_installed(std::string_view package) const {
    // Checked first, so a failing package manager also fails the query for the store app.
    if (package_query_error_) throw std::runtime_error(*package_query_error_);
    if (package == kStoreAppPackage) return store_app_present_;
    return installed_.count(std::string(package)) > 0;
}

void DeviceServices::set_app_installed(std::string_view package, bool installed) {
    // The store app lives in its own flag, the one --store-app sets, and is kept out of the set so
    // the two cannot disagree.
    if (package == kStoreAppPackage) {
        store_app_present_ = installed;
        return;
    }
    // Repeating a call changes nothing: adding a package twice keeps one entry, and removing an
    // absent one has no effect.
    if (installed)
        installed_.emplace(package);
    else
        installed_.erase(std::string(package));
}

void DeviceServices::share(std::string_view text) { shared_.emplace_back(text); }

}  // namespace engine
