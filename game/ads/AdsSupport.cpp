/*
 * Answers the ad components' questions about the device, the saved state and the settings file,
 * and builds the ad request and service hooks they share. Device queries look up the current
 * engine on each call and fall back to fixed values when there is none, so callers need no null
 * checks. Identifiers are read from the JSON file anew per call, then merged into component fields
 * as a separate step. No result is cached here.
 */
#include "game/ads/AdsSupport.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/ui_module.h"
#include "platform/ads_sdk/ad_request.h"
#include "platform/ads_sdk/ads_module.h"

namespace game::ads_support {

namespace {

// Null both without a running engine and when the engine has no device module; callers treat the
// two alike.
engine::DeviceServices* device() {
    auto* eng = engine::Engine::current_or_null();
    return eng ? eng->module<engine::DeviceServices>() : nullptr;
}

}  // namespace

bool network_reachable() {
    auto* d = device();
    return d ? d->internet_reachable() : true;
}

// The fallback of 8192 lies well above the 512 MB limit that RectangleBannerAd_aa checks, so a
// missing device module doesn't suppress its banner.
int total_memory_mb() {
    auto* d = device();
    return d ? d->system_memory_mb() : 8192;
}

RunningPlatform running_platform() {
    auto* d = device();
    if (!d) return RunningPlatform::Other;
    switch (d->platform()) {
        case engine::Platform::Android:
            return RunningPlatform::Android;
        case engine::Platform::Ios:
            return RunningPlatform::IOS;
        case engine::Platform::Desktop:
            break;
    }
    return RunningPlatform::Other;
}

// Tries the device first, then the UI's size converted to whole pixels, then 1280x720, which just
// meets the minimum in RectangleBannerAd_aa::ShowBanner.
glm::ivec2 screen_size() {
    if (auto* d = device()) return {d->width(), d->height()};
    if (auto* ui = engine::ui::ui()) return glm::ivec2(ui->screen_size());
    return {1280, 720};
}

int get_int(std::string_view key) { return engine::prefs().get_int(key); }
void set_int(std::string_view key, int value) { engine::prefs().set_int(key, value); }

AdIds configured_ids(std::string_view platform_key) {
    AdIds ids;
    auto* eng = engine::Engine::current_or_null();
    if (!eng) return ids;
    auto file = eng->content_dir() / "config.json";
    std::vector<engine::LoadError> errors;
    auto parsed = engine::scene_loader::read_json_file(file, file.string(), errors);
    if (!parsed || !parsed->is_object()) {
        // Two failures end here: a file that couldn't be read or parsed, which normally reports
        // its first load error, and valid JSON whose root isn't an object, which has no error text
        // of its own.
        engine::log_warning("ads: " + (errors.empty() ? file.string() + ": expected an object" : errors.front().text()) +
                            "; ad identifiers stay as the scene set them");
        return ids;
    }
    const nlohmann::json& j = *parsed;
    auto ads = j.find("ads");
    if (ads == j.end() || !ads->is_object()) return ids;
    auto p = ads->find(std::string(platform_key));
    if (p == ads->end() || !p->is_object()) return ids;
    // An absent key is skipped silently, while a value of another type, such as a number, is
    // logged; either way the id stays empty and the remaining keys are still read.
    auto get = [&](const char* key, std::string& out) {
        auto it = p->find(key);
        if (it == p->end()) return;
        if (it->is_string())
            out = it->get<std::string>();
        else
            engine::log_warning("ads: " + file.string() + ": ads." + std::string(platform_key) + "." + key +
                                " must be a string");
    };
    get("app_id", ids.app_id);
    get("banner", ids.banner);
    get("interstitial", ids.interstitial);
    get("rewarded", ids.rewarded);
    get("second_network", ids.second_network);
    get("rectangle", ids.rectangle);
    return ids;
}

void fill_unset(std::string& field, const std::string& configured) {
    if (field.empty()) field = configured;
}

platform::ads::AdRequest standard_request() {
    return platform::ads::AdRequest::Builder()
        .add_test_device("SIMULATOR")
        .add_test_device("0123456789ABCDEF0123456789ABCDEF")
        .add_keyword("game")
        .set_gender(platform::ads::Gender::Male)
        .set_birthday({1985, 1, 1})
        .tag_for_child_directed_treatment(false)
        .add_extra("color_bg", "9B30FF")
        .build();
}

void connect_ads_service() {
    // Both hooks look the device up when they are called, not when they are installed, so they
    // hold no pointer that could outlive an engine. Without a device, opening a link reports
    // false.
    platform::ads::runtime().set_default_hooks([] { return network_reachable(); },
                                               [](const std::string& url) {
                                                   auto* d = device();
                                                   return d && d->open_link(url);
                                               });
}

std::string amount_text(double amount) {
    char buf[64];
    // Without a precision argument, to_chars writes the shortest text that reads back as the same
    // double, so 0.5 gives "0.5" where to_string would give "0.500000".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, amount);
    if (ec != std::errc()) return std::to_string(amount);
    return std::string(buf, end);
}

}  // namespace game::ads_support
