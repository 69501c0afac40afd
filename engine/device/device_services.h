#pragma once
#include <filesystem>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/module.h"
#include "engine/core/ref.h"

namespace engine {

enum class Platform { Desktop, Android, Ios };
const char* platform_name(Platform p);  // "desktop", "android", "ios"

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

// The native busy spinner's looks (the values mobile platforms number them by).
enum class SpinnerStyle { DontShow = -1, Large = 0, InversedLarge = 1, Small = 2, InversedSmall = 3 };

struct ResolutionRequest {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

struct ScreenshotRequest {
    std::filesystem::path path;
    int scale = 1;  // multiple of the screen resolution
};

// How a link really reaches the system: the desktop frontend plugs in SDL's
// URL opener. It only ever sees links that passed the scheme filter.
class ILinkOpener {
public:
    virtual ~ILinkOpener() = default;
    virtual bool open(const std::string& url) = 0;
};

// What the command line or the environment forces, so that every branch of
// the game (Android without a store, offline, small memory, phone screen)
// can be played and tested on a desktop.
struct DeviceOverrides {
    std::optional<Platform> platform;
    std::optional<bool> offline;
    std::optional<int> memory_mb;
    std::optional<bool> store_app_present;
    std::optional<std::pair<int, int>> screen;
};

// True for --platform, --offline, --memory-mb, --store-app, --screen;
// `takes_value` tells whether the next argument is its value (--offline has none).
bool is_device_option(std::string_view opt, bool* takes_value = nullptr);
// Parses one option into `o`. False with a message naming the option and the
// accepted values when the value is bad or the option unknown.
bool parse_device_option(std::string_view opt, std::string_view value, DeviceOverrides& o, std::string& error);
// VELMORA_PLATFORM, VELMORA_OFFLINE (1/0, true/false, yes/no), VELMORA_MEMORY_MB,
// VELMORA_STORE_APP, VELMORA_SCREEN; unset or empty variables are skipped.
// Read before the command line, which wins.
bool read_device_environment(DeviceOverrides& o, std::string& error,
                             const std::function<const char*(const char*)>& get_env = nullptr);

// Device and app services. This class is the headless and test
// implementation: it holds the state, records every request, and lets tests
// set what a device would report. The desktop frontend subclasses it (or
// plugs in an ILinkOpener) and overrides the virtual hooks with the real thing.
class DeviceServices : public EngineModule {
public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleepSetting = -2;
    // The Android store app, whose presence --store-app controls.
    static constexpr std::string_view kStoreAppPackage = "com.android.vending";

    DeviceServices() = default;
    explicit DeviceServices(const DeviceOverrides& o) { apply(o); }
    void apply(const DeviceOverrides& o);

    // ---- vibration -------------------------------------------------------------
    virtual void vibrate();
    int vibration_count() const { return vibrations_; }

    // ---- busy spinner ---------------------------------------------------------
    virtual void set_spinner_style(SpinnerStyle s) { spinner_style_ = s; }
    virtual void start_spinner();
    virtual void stop_spinner() { spinner_shown_ = false; }
    SpinnerStyle spinner_style() const { return spinner_style_; }
    bool spinner_shown() const { return spinner_shown_; }
    // The spinner started for a scene change (restart, a level button) has
    // done its job once the new scene is up; the new scene may start its own.
    void scene_loaded() override { stop_spinner(); }

    // ---- screen ------------------------------------------------------------------
    virtual void set_sleep_timeout(int seconds_or_constant) { sleep_timeout_ = seconds_or_constant; }
    int sleep_timeout() const { return sleep_timeout_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool fullscreen() const { return fullscreen_; }
    // Like a real window, the new size shows from the next frame on.
    virtual void set_resolution(int width, int height, bool fullscreen);
    const std::optional<ResolutionRequest>& last_resolution_request() const { return last_resolution_; }
    // The frontend reports the real window size here.
    void set_screen_size(int width, int height);

    virtual void set_quality_tier(int tier) { quality_tier_ = tier; }
    int quality_tier() const { return quality_tier_; }

    // ---- device facts ------------------------------------------------------------
    int system_memory_mb() const { return memory_mb_; }
    void set_system_memory_mb(int mb) { memory_mb_ = mb; }
    NetworkReachability reachability() const { return reachability_; }
    bool internet_reachable() const { return reachability_ != NetworkReachability::NotReachable; }
    void set_reachability(NetworkReachability r) { reachability_ = r; }
    Platform platform() const { return platform_; }
    const char* platform_name() const { return engine::platform_name(platform_); }
    void set_platform(Platform p) { platform_ = p; }

    // ---- links ---------------------------------------------------------------------
    // The rule of engine::openable_link: https: with a host and mailto:,
    // without spaces or control characters; everything else is refused
    // before any opener sees it.
    static bool is_allowed_link(std::string_view url);
    // False (and a log line) when refused or when the opener fails. A mail
    // link reaches the opener with only its subject and body fields.
    bool open_link(std::string_view url);
    const std::vector<std::string>& opened_links() const { return opened_links_; }
    void set_link_opener(std::unique_ptr<ILinkOpener> opener) { link_opener_ = std::move(opener); }

    // ---- screenshots ------------------------------------------------------------
    // Recorded for the renderer, which captures and writes the file.
    virtual void capture_screenshot(const std::filesystem::path& path, int scale);
    const std::vector<ScreenshotRequest>& screenshot_requests() const { return screenshots_; }
    std::vector<ScreenshotRequest> take_screenshot_requests() { return std::exchange(screenshots_, {}); }

    // ---- input facts ---------------------------------------------------------------
    bool back_key_held() const { return back_key_held_; }
    void set_back_key_held(bool held) { back_key_held_ = held; }
    glm::vec3 acceleration() const { return acceleration_; }
    void set_acceleration(const glm::vec3& a) { acceleration_ = a; }

    // ---- package manager and share ------------------------------------------------
    // The store app follows --store-app; other packages count as installed
    // once set_app_installed() says so. Throws std::runtime_error with the
    // message given to fail_package_queries() (a broken package manager).
    virtual bool is_app_installed(std::string_view package) const;
    void set_app_installed(std::string_view package, bool installed);
    void set_store_app_present(bool present) { store_app_present_ = present; }
    void fail_package_queries(std::optional<std::string> message) { package_query_error_ = std::move(message); }
    virtual void share(std::string_view text);
    const std::vector<std::string>& shared_texts() const { return shared_; }

    void end_frame() override;

private:
    int vibrations_ = 0;
    SpinnerStyle spinner_style_ = SpinnerStyle::Large;
    bool spinner_shown_ = false;
    int sleep_timeout_ = kSystemSleepSetting;
    int width_ = 1280;
    int height_ = 720;
    bool fullscreen_ = false;
    std::optional<ResolutionRequest> last_resolution_;
    std::optional<ResolutionRequest> pending_resolution_;
    int quality_tier_ = 0;
    int memory_mb_ = 8192;
    NetworkReachability reachability_ = NetworkReachability::ViaLocalArea;
    Platform platform_ = Platform::Desktop;
    std::vector<std::string> opened_links_;
    std::unique_ptr<ILinkOpener> link_opener_;
    std::vector<ScreenshotRequest> screenshots_;
    bool back_key_held_ = false;
    glm::vec3 acceleration_{0.0f, 0.0f, 0.0f};
    bool store_app_present_ = true;
    std::unordered_set<std::string> installed_;
    std::optional<std::string> package_query_error_;
    std::vector<std::string> shared_;
};

// The running engine's device services. Throws MissingReference when there
// is no engine or it has no DeviceServices module.
inline DeviceServices& device() {
    Engine* e = Engine::current_or_null();
    if (!e) throw MissingReference("device services requested but no engine is running");
    auto* d = e->module<DeviceServices>();
    if (!d) throw MissingReference("device services requested but the engine has no DeviceServices module");
    return *d;
}

}  // namespace engine
