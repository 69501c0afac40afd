#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene_manager.h"

namespace engine {

class Engine;
class SceneObject;

// Reads scene and prefab files. Parsing (with prefab expansion) touches no
// engine state, so it can run on a worker thread; building runs on the main
// thread and either builds everything or nothing.
namespace scene_loader {

// Limits that keep hostile files cheap to reject.
inline constexpr int kMaxDepth = 64;          // object nesting / JSON nesting
inline constexpr std::size_t kMaxFileBytes = 64u << 20;

// Parses content/scenes/<name>.json (name must be a plain scene name).
std::optional<SceneDocument> parse_scene(const std::filesystem::path& content_dir, const std::string& name,
                                         std::vector<LoadError>& errors);
// Parses any scene file (tests and tools).
std::optional<SceneDocument> parse_file(const std::filesystem::path& content_dir, const std::filesystem::path& file,
                                        std::vector<LoadError>& errors);
// Parses scene text as if it were the file `file_label` (fuzzers, tools).
std::optional<SceneDocument> parse_text(const std::filesystem::path& content_dir, const std::string& text,
                                        const std::string& file_label, std::vector<LoadError>& errors);
// Parses JSON text with the nesting limit; errors name `file`.
std::optional<nlohmann::json> parse_json_text(const std::string& text, const std::string& file,
                                             std::vector<LoadError>& errors);
// Expands one prefab by name into an object entry (with overrides applied).
std::optional<nlohmann::json> expand_prefab(const std::filesystem::path& content_dir, const std::string& prefab,
                                            const nlohmann::json& overrides, std::vector<LoadError>& errors,
                                            int depth = 0);

// Builds the objects of a parsed document into the engine (detached first;
// adopted only when everything resolved). Returns the roots built, or
// nothing with errors.
// check_required false skips the required-field check (a prefab alone: its
// level fills those in). With adopt_now false the roots stay detached (no callbacks yet) for the
// caller to adopt with Engine::adopt once the outgoing scene is gone.
std::optional<std::vector<SceneObject*>> build(Engine& engine, const SceneDocument& doc,
                                               std::vector<LoadError>& errors, SceneObject* parent = nullptr,
                                               bool adopt_now = true, bool check_required = true);

// A plain name: letters, digits, space, '_', '-', '(', ')', '.', no "..", no separators.
bool is_plain_name(std::string_view name);

}  // namespace scene_loader
}  // namespace engine
