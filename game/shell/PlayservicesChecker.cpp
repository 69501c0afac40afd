/*
 * Looks up the store package in awake() and has start() save the outcome for other code to read;
 * the lookup must come first, since start() only tests the flag it leaves.
 */
#include "game/shell/PlayservicesChecker.h"

#include "engine/core/log.h"
#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"
#include "game/common/Catalogue.h"

namespace game {

void PlayservicesChecker::describe(engine::Describer&) {}

void PlayservicesChecker::awake() { serviceavlbl = IsAppInstalled("com.android.vending"); }

bool PlayservicesChecker::IsAppInstalled(std::string_view bundleID) {
    try {
        return engine::device().is_app_installed(bundleID);
    } catch (const engine::MissingReference&) {
        // Passed on to the caller, while other standard exceptions are logged and count as not
        // installed. This handler has to stay ahead of the wider one.
        throw;
    } catch (const std::exception& e) {
        engine::log_info(std::string("exception") + e.what());
        return false;
    }
}

void PlayservicesChecker::start() {
    auto& prefs = engine::prefs();
    if (engine::device().platform() == engine::Platform::Android) {
        if (!serviceavlbl) {
            prefs.set_int(catalogue::keys::playServicesCheck, 1);
        } else {
            prefs.set_string(catalogue::keys::HasPlaystore, "True");
            prefs.set_int(catalogue::keys::playServicesCheck, 0);
        }
    } else {
        prefs.set_int(catalogue::keys::playServicesCheck, 0);
    }
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::PlayservicesChecker, "PlayservicesChecker")
