#include "app/desktop_services.h"

#include <SDL.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "app/desktop_window.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"

namespace app {

bool is_openable_link(const std::string& url) {
    const bool https = url.rfind("https://", 0) == 0 && url.size() > 8;
    const bool mail = url.rfind("mailto:", 0) == 0 && url.size() > 7;
    if (!https && !mail) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool open_link(const std::string& url) {
    if (!is_openable_link(url)) {
        engine::log_warning("desktop: link refused (only https: and mailto: links open): " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine::log_warning("desktop: link could not be opened: " + url + " (" + SDL_GetError() + ")");
        return false;
    }
    engine::log_info("desktop: opened link " + url);
    return true;
}

bool has_default_route(const std::filesystem::path& ipv4_table, const std::filesystem::path& ipv6_table) {
    {
        std::ifstream in(ipv4_table);
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            std::string iface, dest, gateway, flags;
            if (!(ls >> iface >> dest >> gateway >> flags)) continue;
            // RTF_UP (1) on a 0.0.0.0 destination, not through loopback.
            unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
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
        if (dest == std::string(32, '0') && dest_len == "00" && (f & 1) && iface != "lo" &&
            next != std::string(32, '0'))
            return true;
    }
    return false;
}

std::uint64_t system_memory_mb() {
    int mb = SDL_GetSystemRAM();
    return mb > 0 ? std::uint64_t(mb) : 0;
}

bool copy_to_clipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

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
    SDL_SensorUpdate();
    float v[3] = {0, 0, 0};
    if (SDL_SensorGetData(static_cast<SDL_Sensor*>(sensor_), v, 3) != 0) return std::nullopt;
    return glm::vec3(v[0], v[1], v[2]) / SDL_STANDARD_GRAVITY;
}

void install_desktop_services(engine::Engine& engine, DesktopWindow& window) {
    (void)window;
    auto accel = std::make_shared<Accelerometer>();
    if (auto* in = engine.module<engine::input::InputModule>()) {
        if (accel->present()) {
            engine::log_info("desktop: accelerometer found");
            in->set_accelerometer_source([accel] { return accel->read(); });
        }
    }
}

}  // namespace app
