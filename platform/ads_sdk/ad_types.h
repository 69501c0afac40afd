#pragma once
#include <string>

namespace platform::ads {

// Sizes in canvas units (1280 x 720 reference). A width of kFullWidth spans the
// screen.
struct AdSize {
    static constexpr int kFullWidth = -1;
    int width = 320;
    int height = 50;
    bool adaptive = false;

    static AdSize banner() { return {320, 50, false}; }
    static AdSize medium_rectangle() { return {300, 250, false}; }
    // The anchored adaptive banner for the current orientation at `width`
    // (kFullWidth: the screen's width).
    static AdSize current_orientation_anchored_adaptive(int width) { return {width, 0, true}; }
    bool is_medium_rectangle() const { return !adaptive && width == 300 && height == 250; }
    // The size on a screen of this many canvas units.
    AdSize resolved(int screen_w, int screen_h) const;
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdFailedToLoadEventArgs {
    std::string message;
};

struct Reward {
    double amount = 0;
    std::string type;
};

// Failure texts, as vendors word them.
inline constexpr const char* kNetworkError = "Network Error";
inline constexpr const char* kNoFill = "No fill";
inline constexpr const char* kInvalidRequest = "Invalid request";

}  // namespace platform::ads
