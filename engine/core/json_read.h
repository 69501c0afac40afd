#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// The one way content JSON is parsed and read. nlohmann's own accessors throw
// on a value of the wrong type or range, and a throw out of a loader ends the
// game; everything here reports instead, with a text the loader turns into
// its error (file, object, component, field).
namespace engine::json_read {

using nlohmann::json;

struct ParseLimits {
    int max_depth = 128;               // arrays and objects inside each other
    std::size_t max_values = 2000000;  // every value counted, containers included
};

// Parses strictly: besides syntax, a key given twice in one object, a number
// too large for a double and nesting or size past `limits` are errors.
// Returns nothing with `error` set ("line 3, column 14: key \"name\" appears twice").
std::optional<json> parse(std::string_view text, std::string& error, const ParseLimits& limits = {});

// Checked conversions: "" on success, else what was expected. `out` is only
// written on success. Integers must fit their type; floats must be finite and
// fit a float.
std::string read(const json& j, bool& out);
std::string read(const json& j, int& out);
std::string read(const json& j, std::int64_t& out);
std::string read(const json& j, float& out);
std::string read(const json& j, double& out);
std::string read(const json& j, std::string& out);

// The member `key` of an object, or null when `j` is no object or lacks it.
const json* find(const json& j, std::string_view key);

// An optional member: absent leaves `out` alone and succeeds; present must
// convert (the caller names the key in its error).
template <class T>
std::string member(const json& j, std::string_view key, T& out) {
    const json* v = find(j, key);
    return v ? read(*v, out) : std::string();
}

// For messages and matching only: the member as a string, else `fallback`.
std::string string_or(const json& j, std::string_view key, std::string fallback);

}  // namespace engine::json_read
