/*
 * Sets up an engine that tests advance by hand and observe through saved integers, the SDK's draw
 * items and log lines. The log is shared by the process and not tied to an engine, so creating an
 * AdsWorld clears it for everyone; a test should keep to one world at a time and set device state
 * through the module pointers before adding components that read it at start.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"
#include "platform/ads_sdk/ads_module.h"
#include "platform/analytics_sdk/analytics_module.h"

namespace ads_test {

inline engine::EngineConfig content_config() {
    engine::EngineConfig c;
    c.content_dir = std::filesystem::path(VELMORA_SOURCE_DIR) / "content";
    return c;
}

inline platform::ads::AdsConfig fast_ads() {
    platform::ads::AdsConfig c;
    // A load takes about 6 frames, an interstitial 60 and a video 120, all well inside the 600
    // frames that frames_until allows.
    c.latency = 0.1;
    c.interstitial_seconds = 1;
    c.video_seconds = 2;
    return c;
}

// A headless engine with saved state, device services and the ads service;
// frames of 1/60 s.
struct AdsWorld {
    explicit AdsWorld(platform::ads::AdsConfig ads = fast_ads(), platform::analytics::AnalyticsConfig an = {})
        : engine(content_config()) {
        engine::clear_log();
        prefs = &engine.add_module<engine::PrefsStore>();
        device = &engine.add_module<engine::DeviceServices>();
        // The parameter hides the member of the same name, hence this.
        this->ads = &engine.add_module<platform::ads::AdsModule>(std::move(ads));
        analytics = &engine.add_module<platform::analytics::AnalyticsModule>(std::move(an));
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1.0 / 60);
    }
    // Runs frames until the log holds `line` (at most `limit` frames).
    bool frames_until(const std::string& line, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            // Checked before the frame runs, so a line already in the log costs no frame; the
            // check after the loop covers the last frame.
            if (engine::log_contains(line)) return true;
            frames();
        }
        return engine::log_contains(line);
    }
    void set_online(bool on) {
        device->set_reachability(on ? engine::NetworkReachability::ViaLocalArea
                                    : engine::NetworkReachability::NotReachable);
    }
    int key(const char* k) const { return prefs->get_int(k); }
    platform::ads::AdsRuntime& sdk() { return ads->runtime(); }
    std::vector<platform::ads::AdDrawItem> on_screen() {
        // The layout size is fixed here and does not follow the screen size given to the device.
        auto items = sdk().draw_items(1280, 720);
        return items;
    }
    bool showing(platform::ads::AdKind kind, bool rectangle = false) {
        auto items = on_screen();
        return std::any_of(items.begin(), items.end(),
                           [&](auto& i) { return i.kind == kind && i.rectangle == rectangle; });
    }
    // Log lines that came from the ad handlers, in order.
    static std::vector<std::string> handler_lines() {
        std::vector<std::string> out;
        for (auto& l : engine::log_texts())
            if (l.rfind("Handle", 0) == 0) out.push_back(l);
        return out;
    }

    // Owns the modules the pointers below refer to, so they are valid only while the engine lives.
    engine::Engine engine;
    engine::PrefsStore* prefs = nullptr;
    engine::DeviceServices* device = nullptr;
    platform::ads::AdsModule* ads = nullptr;
    platform::analytics::AnalyticsModule* analytics = nullptr;
};

}  // namespace ads_test
