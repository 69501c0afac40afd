#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/replay.h"
#include "engine/device/device_services.h"

namespace engine {
class Engine;
namespace render {
class RenderModule;
}
}  // namespace engine

namespace app {

class DesktopWindow;

// Desktop backends of the device services. The device module keeps the
// state the game sees; these helpers do the real thing.

// Only https: and mailto: links are handed to SDL's URL opener (never to a
// shell); anything else, or a link with spaces or control characters, is
// refused with a log line.
bool is_openable_link(const std::string& url);
bool open_link(const std::string& url);

// True when the system has a default route (IPv4 or IPv6), read from the
// route tables given (the real ones by default).
bool has_default_route(const std::filesystem::path& ipv4_table = "/proc/net/route",
                       const std::filesystem::path& ipv6_table = "/proc/net/ipv6_route");

int system_memory_mb();

// Where a screenshot asked for by name goes: <data>/screenshots/<file name>.
// Only the last part of the name is used, so a name cannot point elsewhere;
// an empty or dot name gives nothing.
std::optional<std::filesystem::path> screenshot_path(const std::filesystem::path& data_dir,
                                                     const std::filesystem::path& requested);

// The accelerometer in g (device frame), when SDL finds one.
class Accelerometer {
public:
    Accelerometer();
    ~Accelerometer();
    Accelerometer(const Accelerometer&) = delete;
    Accelerometer& operator=(const Accelerometer&) = delete;
    std::optional<glm::vec3> read() const;
    bool present() const { return sensor_ != nullptr; }

private:
    void* sensor_ = nullptr;
};

// Keeps the device module and the desktop in step around each frame:
// before it, the real screen size, back key and acceleration go in; after
// it, what the game asked for (vibration, screen sleep, resolution, quality
// tier, screenshots, share) is carried out. Command-line and environment
// overrides (platform, offline, memory) stay as they were set.
class DesktopServices {
public:
    DesktopServices(engine::Engine& engine, DesktopWindow& window, std::filesystem::path data_dir,
                    engine::DeviceOverrides overrides);
    // Device state for the coming frame; what is input-like (reachability
    // changes) comes back as events for the loop to record and apply.
    std::vector<ReplayEvent> before_frame();
    void after_frame();

private:
    engine::Engine& engine_;
    DesktopWindow& window_;
    std::filesystem::path data_dir_;
    engine::DeviceOverrides overrides_;
    std::shared_ptr<Accelerometer> accelerometer_;
    int vibrations_seen_ = 0;
    std::size_t shares_seen_ = 0;
    std::optional<engine::ResolutionRequest> resolution_seen_;
    int sleep_applied_ = 0x7fffffff;
    double next_network_check_ = 0;
    int reachable_sent_ = -1;
};

}  // namespace app
