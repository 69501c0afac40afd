#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace platform::ads {
class AdRequest;
}

// What the ad components ask of the device, the saved state and the settings
// file, in one place. Without device services (a bare test engine) the device
// reads as a reachable desktop with plenty of memory.
namespace game::ads_support {

enum class RunningPlatform { Android, IOS, Other };

bool network_reachable();
int total_memory_mb();
RunningPlatform running_platform();
// Screen size in pixels.
glm::ivec2 screen_size();

int get_int(std::string_view key);
void set_int(std::string_view key, int value);

// The ad identifiers of one platform ("android", "ios", "desktop") from the
// "ads" object of content/config.json. Missing entries stay empty; a missing
// or broken file is logged once per call.
struct AdIds {
    std::string app_id, banner, interstitial, rewarded, second_network, rectangle;
};
AdIds configured_ids(std::string_view platform_key);
// Scene values win: a configured id fills only a field the scene left empty.
void fill_unset(std::string& field, const std::string& configured);

// Every ad of the game is requested with the same targeting.
platform::ads::AdRequest standard_request();

// Lets the ads service reach the device (network, links) unless the driver
// wired it already.
void connect_ads_service();

// "1", "0.5": the reward amount as the reward log line writes it.
std::string amount_text(double amount);

}  // namespace game::ads_support
