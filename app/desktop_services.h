#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class Engine;
}

namespace app {

class DesktopWindow;

// Desktop backends of the device services. Each is small and testable on
// its own; install_desktop_services() plugs them into the engine.

// Only https: and mailto: links are handed to SDL's URL opener (never to a
// shell); anything else, or a link with spaces or control characters, is
// refused with a log line.
bool is_openable_link(const std::string& url);
bool open_link(const std::string& url);

// True when the system has a default route (IPv4 or IPv6), read from the
// route tables given (the real ones by default).
bool has_default_route(const std::filesystem::path& ipv4_table = "/proc/net/route",
                       const std::filesystem::path& ipv6_table = "/proc/net/ipv6_route");

std::uint64_t system_memory_mb();

// Copies the text to the clipboard; false when the system refuses.
bool copy_to_clipboard(const std::string& text);

// The accelerometer in g (device frame), when SDL finds one.
class Accelerometer {
public:
    Accelerometer();
    ~Accelerometer();
    std::optional<glm::vec3> read() const;
    bool present() const { return sensor_ != nullptr; }

private:
    void* sensor_ = nullptr;
};

void install_desktop_services(engine::Engine& engine, DesktopWindow& window);

}  // namespace app
