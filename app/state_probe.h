#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace app {

// What a tester or level designer sees of one object at this moment: its
// active state, world pose, rigid body and every field its components'
// describe() lists, read through reflection alone. With `fields`, only
// component fields of those names ("value", or "Slider.value") are given.
nlohmann::json probe_object(const engine::SceneObject& o, const std::vector<std::string>& fields = {});

// One JSON line per object: the object at `path` (inactive ones too), or
// with "*" every active root. A path that names nothing gives one line with
// an "error". Each line carries the game time and frame.
std::vector<std::string> probe_lines(const engine::Engine& engine, const std::string& path,
                                     const std::vector<std::string>& fields = {});

// Where the lines go: appended to `file`, or to the log (one "dump: " line
// each) when `file` is empty. False with `error` set when the file cannot be
// written.
bool write_probe(const std::vector<std::string>& lines, const std::filesystem::path& file, std::string& error);

}  // namespace app
