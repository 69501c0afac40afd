#pragma once
#include <filesystem>
#include <ostream>

namespace app {

// `--list-components [--json]`: every registered type with its fields
// (name, type, default, required) and callable methods.
int list_components(bool json, std::ostream& out);

// `--check-content [DIR]`: loads every scene of the build list and every
// prefab; prints every error (file, object, component, field). 0 when all load.
int check_content(const std::filesystem::path& content_dir, std::ostream& out, std::ostream& err);

}  // namespace app
