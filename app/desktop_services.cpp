/*
 * Carries state and requests between the engine's device module and the desktop, on either side of
 * a frame. The constructor sets up the lasting links: acceleration source, link opener, memory
 * size and spinner state. before_frame() pushes the screen size in and returns reachability
 * changes as events; after_frame() carries out what the device module was asked for. Vibrations,
 * sleep, resolution and shares are found by comparing the module's counts and values with those
 * last handled, so these remembered values decide whether a request runs once or again.
 */
#include "app/desktop_services.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/desktop_window.h"
#include "engine/core/engine.h"
#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "engine/input/key_codes.h"
#include "engine/render/render_module.h"

namespace app {

// Uses the same check as open_link(), so the two cannot disagree about a link.
bool is_openable_link(const std::string& url) { return engine::openable_link(url).has_value(); }

// True means SDL accepted the link, not that a page was shown. Both failures are logged here, so a
// caller need not log them again.
bool open_link(const std::string& given) {
    // Checked again here: this opener may be handed links from elsewhere than
    // the device services.
    const std::optional<std::string> checked = engine::openable_link(given);
    if (!checked) {
        engine::log_warning("desktop: link refused (only https: and mailto: links open): " + given);
        return false;
    }
    // From here on only the checked string is used, not the text that was handed in.
    const std::string& url = *checked;
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::log_warning("desktop: link could not be opened: " + url + " (" + SDL_GetError() + ")");
        return false;
    }
    engine::log_info("desktop: opened link " + url);
    return true;
}

// A table that cannot be opened reads as one without rows, so the search moves on to the next
// table, and with neither readable the result is false.
bool has_default_route(const std::filesystem::path& ipv4_table, const std::filesystem::path& ipv6_table) {
    {
        std::ifstream in(ipv4_table);
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            std::string iface, dest, gateway, flags;
            // A row with too few columns is skipped and does not end the search.
            if (!(ls >> iface >> dest >> gateway >> flags)) continue;
            // RTF_UP (1) on a 0.0.0.0 destination, not through loopback.
            unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
            // The flags column is hexadecimal text: a row "eth0 00000000 0100A8C0 0003" gives f =
            // 3, whose lowest bit is set, so it counts as a default route.
            if (dest == "00000000" && (f & 1) && iface != "lo") return true;
        }
    }
    std::ifstream in(ipv6_table);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string dest, dest_len, src, src_len, next, metric, refc, use, flags, iface;
        if (!(ls >> dest >> dest_len >> src >> src_len >> next >> metric >> refc >> use >> flags >> iface)) continue;
        unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
        // The IPv6 table has no header line and writes addresses as 32 hex digits. A default route
        // is the zero address with prefix length 00; here it must also name a next hop, which the
        // IPv4 test does not ask for.
        if (dest == std::string(32, '0') && dest_len == "00" && (f & 1) && iface != "lo" &&
            next != std::string(32, '0'))
            return true;
    }
    return false;
}

// A negative answer becomes 0, which the constructor takes as unknown and does not pass on.
int system_memory_mb() { return std::max(SDL_GetSystemRAM(), 0); }

std::optional<std::filesystem::path> screenshot_path(const std::filesystem::path& data_dir,
                                                     const std::filesystem::path& requested) {
    // "a/b/shot.png" ends up as screenshots/shot.png, while "shots/" has an empty last part and
    // gives nothing.
    const std::filesystem::path name = requested.filename();
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return data_dir / "screenshots" / name;
}

// Takes the first accelerometer that opens. When the subsystem fails to start or none opens,
// sensor_ stays null, present() is false and read() returns nothing.
Accelerometer::Accelerometer() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            sensor_ = SDL_SensorOpen(i);
            if (sensor_) break;
        }
}

Accelerometer::~Accelerometer() {
    if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

std::optional<glm::vec3> Accelerometer::read() const {
    if (!sensor_) return std::nullopt;
    // Refreshes the sensor state first, so the reading does not depend on when events were last
    // pumped.
    SDL_SensorUpdate();
    float v[3] = {0, 0, 0};
    if (SDL_SensorGetData(static_cast<SDL_Sensor*>(sensor_), v, 3) != 0) return std::nullopt;
    // SDL reports metres per second squared; dividing by standard gravity turns 9.80665 into 1.
    return glm::vec3(v[0], v[1], v[2]) / SDL_STANDARD_GRAVITY;
}

namespace {

class SdlLinkOpener : public engine::ILinkOpener {
public:
    bool open(const std::string& url) override { return app::open_link(url); }
};

}  // namespace

DesktopServices::DesktopServices(engine::Engine& engine, DesktopWindow& window, std::filesystem::path data_dir,
                                 engine::DeviceOverrides overrides)
    : engine_(engine), window_(window), data_dir_(std::move(data_dir)), overrides_(std::move(overrides)) {
    accelerometer_ = std::make_shared<Accelerometer>();
    auto* in = engine.module<engine::input::InputModule>();
    if (in && accelerometer_->present()) {
        engine::log_info("desktop: accelerometer found");
        // The source holds its own share of the accelerometer, so the sensor stays open for as
        // long as the input module may call it, even after this object is gone.
        auto accel = accelerometer_;
        in->set_accelerometer_source([accel] { return accel->read(); });
    }
    auto* device = engine.module<engine::DeviceServices>();
    // The accelerometer is hooked up before this return, so it works without a device module;
    // everything below needs one.
    if (!device) return;
    device->set_link_opener(std::make_unique<SdlLinkOpener>());
    if (!overrides_.memory_mb && system_memory_mb() > 0) device->set_system_memory_mb(system_memory_mb());
    if (auto* render = engine.module<engine::render::RenderModule>()) {
        // The render module pulls the spinner state through this callback. It keeps a plain
        // pointer, so the device module must exist whenever the callback runs.
        render->set_spinner_source([device] {
            engine::render::SpinnerState s;
            s.shown = device->spinner_shown();
            const auto style = device->spinner_style();
            s.small = style == engine::SpinnerStyle::Small || style == engine::SpinnerStyle::InversedSmall;
            s.inverse = style == engine::SpinnerStyle::InversedSmall || style == engine::SpinnerStyle::InversedLarge;
            return s;
        });
    }
}

std::vector<ReplayEvent> DesktopServices::before_frame() {
    std::vector<ReplayEvent> events;
    auto* device = engine_.module<engine::DeviceServices>();
    if (!device) return events;
    // A forced phone screen (--screen) keeps its size; otherwise the window is the screen.
    if (!overrides_.screen) {
        glm::ivec2 d = window_.drawable_size();
        if (d.x != device->width() || d.y != device->height()) device->set_screen_size(d.x, d.y);
    }
    sync_device_with_input(engine_);
    const double now = engine_.time().unscaled_time;
    // Reading the route tables touches files, so it is done at most every five seconds of unscaled
    // time: a check at 12.3 sets the next for 17.3.
    if (!overrides_.offline && now >= next_network_check_) {
        next_network_check_ = now + 5.0;
        const int reachable = has_default_route() ? 1 : 0;
        // reachable_sent_ starts at -1, which equals neither result, so the first check produces
        // an event; after that only changes do.
        if (reachable != reachable_sent_) {
            reachable_sent_ = reachable;
            events.push_back({ReplayEvent::Kind::Network, reachable});
        }
    }
    return events;
}

void DesktopServices::after_frame() {
    auto* device = engine_.module<engine::DeviceServices>();
    if (!device) return;
    auto* render = engine_.module<engine::render::RenderModule>();

    // Catches up one by one, so two vibrations asked for in one frame make two rumble calls. The
    // count moves on even when no gamepad rumbles.
    for (; vibrations_seen_ < device->vibration_count(); ++vibrations_seen_)
        if (!window_.rumble(0.8f, 400)) engine::log_info("desktop: vibration (no gamepad to rumble)");

    if (device->sleep_timeout() != sleep_applied_) {
        sleep_applied_ = device->sleep_timeout();
        // Only the never-sleep value holds the screen saver off; any other timeout hands the
        // decision back to the system, whatever its length.
        if (sleep_applied_ == engine::DeviceServices::kNeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    const auto& req = device->last_resolution_request();
    // Compared with the last request handled, not with the real window, so a size the user drags
    // the window to is not undone on the next frame.
    const bool new_request =
        req && (!resolution_seen_ || resolution_seen_->width != req->width || resolution_seen_->height != req->height ||
                resolution_seen_->fullscreen != req->fullscreen);
    if (new_request) {
        resolution_seen_ = req;
        window_.resize(req->width, req->height);
        // The toggle enters fullscreen because resize() has just left it, which it does for
        // positive sizes; the order of the two calls matters.
        if (req->fullscreen) window_.toggle_fullscreen();
    }

    if (render) render->set_quality(device->quality_tier());

    for (auto& shot : device->take_screenshot_requests()) {
        // The name is checked before the renderer is looked at, so a bad name is logged even when
        // there is nothing to draw with.
        auto path = screenshot_path(data_dir_, shot.path);
        if (!path) {
            engine::log_warning("screenshot not saved: \"" + shot.path.string() + "\" is not a file name");
            continue;
        }
        if (render) {
            std::string message;
            render->write_screenshot(*path, shot.scale, message);
        }
    }

    const auto& shared = device->shared_texts();
    // The index moves on after a refusal too, so a failed share is not tried again. With several
    // shares in one frame, the last one accepted stays on the clipboard.
    for (; shares_seen_ < shared.size(); ++shares_seen_) {
        if (SDL_SetClipboardText(shared[shares_seen_].c_str()) == 0) {
            engine::log_info("desktop: share text copied to the clipboard");
            if (render) render->show_notice("Copied to the clipboard");
        } else {
            engine::log_warning(std::string("desktop: share failed, clipboard refused (") + SDL_GetError() + ")");
        }
    }
}

}  // namespace app
