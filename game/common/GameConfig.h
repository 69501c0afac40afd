#pragma once
#include <string>
#include <string_view>

// Settings the designers keep in content/config.json (link targets and the
// like), read once per content folder. A missing file or key reads as "".
namespace game::config {

std::string link(std::string_view key);

}  // namespace game::config
