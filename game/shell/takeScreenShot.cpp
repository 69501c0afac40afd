#include "game/shell/takeScreenShot.h"

#include <algorithm>
#include <limits>

#include "engine/device/device_services.h"
#include "engine/input/input_module.h"
#include "engine/input/key_codes.h"
#include "engine/prefs/prefs_store.h"
#include "game/common/Catalogue.h"

namespace game {

void takeScreenShot::describe(engine::Describer&) {}

void takeScreenShot::update() {
    if (!engine::input::key_down(engine::input::key::G)) return;
    auto& dev = engine::device();
    auto& prefs = engine::prefs();
    dev.set_resolution(640, 1136, false);
    // The size as reported now: the request shows only from the next frame.
    resolution = std::to_string(dev.width()) + "X" + std::to_string(dev.height());
    // The stored counter may hold anything: a negative one starts again at 0
    // and the last int wraps round instead of overflowing.
    const int number = std::max(prefs.get_int(catalogue::keys::number), 0);
    const std::string file = "ScreenShot-" + resolution + "-" + std::to_string(number) + ".png";
    const auto dir = prefs.data_dir().empty() ? std::filesystem::path("screenshots") : prefs.data_dir() / "screenshots";
    dev.capture_screenshot(dir / file, 2);
    prefs.set_int(catalogue::keys::number, number == std::numeric_limits<int>::max() ? 0 : number + 1);
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::takeScreenShot, "takeScreenShot")
