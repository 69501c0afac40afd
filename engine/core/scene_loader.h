#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/load_limits.h"
#include "engine/core/scene_manager.h"

namespace engine {

class Engine;
class SceneObject;

// Reads scene and prefab files. Parsing (with prefab expansion) touches no
// engine state, so it can run on a worker thread; building runs on the main
// thread and either builds everything or nothing.
namespace scene_loader {

// Limits (load_limits.h) keep hostile files cheap to reject; each refusal names the file.
inline constexpr int kMaxDepth = 64;  // objects inside objects

// How a parsed document is built. The defaults build a scene at the root and
// wake it at once.
struct BuildOptions {
    SceneObject* parent = nullptr;
    // False leaves the roots detached (no callbacks yet) for the caller to
    // adopt with Engine::adopt once the outgoing scene is gone.
    bool adopt_now = true;
    // False skips the required-field check (a prefab alone: its level fills those in).
    bool check_required = true;
};

// Parses content/scenes/<name>.json (name must be a plain scene name).
std::optional<SceneDocument> parse_scene(const std::filesystem::path& content_dir, const std::string& name,
                                         std::vector<LoadError>& errors, const Limits& limits = {});
// Parses any scene file (tests and tools).
std::optional<SceneDocument> parse_file(const std::filesystem::path& content_dir, const std::filesystem::path& file,
                                        std::vector<LoadError>& errors, const Limits& limits = {});
// Parses scene text as if it were the file `file_label` (fuzzers, tools).
std::optional<SceneDocument> parse_text(const std::filesystem::path& content_dir, const std::string& text,
                                        const std::string& file_label, std::vector<LoadError>& errors,
                                        const Limits& limits = {});
// Parses JSON text strictly (see json_read::parse); errors name `file`.
std::optional<nlohmann::json> parse_json_text(const std::string& text, const std::string& file,
                                             std::vector<LoadError>& errors);
// Reads and parses a content JSON file with the size cap; errors name it as `label`.
std::optional<nlohmann::json> read_json_file(const std::filesystem::path& file, const std::string& label,
                                             std::vector<LoadError>& errors,
                                             std::size_t max_bytes = Limits{}.max_file_bytes);
// Expands one prefab by name into an object entry (with overrides applied).
std::optional<nlohmann::json> expand_prefab(const std::filesystem::path& content_dir, const std::string& prefab,
                                            const nlohmann::json& overrides, std::vector<LoadError>& errors,
                                            int depth = 0, const Limits& limits = {});

// Builds the objects of a parsed document into the engine (detached first;
// adopted only when everything resolved). Returns the roots built, or
// nothing with errors.
std::optional<std::vector<SceneObject*>> build(Engine& engine, const SceneDocument& doc, std::vector<LoadError>& errors,
                                               const BuildOptions& options);
std::optional<std::vector<SceneObject*>> build(Engine& engine, const SceneDocument& doc, std::vector<LoadError>& errors,
                                               SceneObject* parent = nullptr);

// Marks an error that came from a throw the checked reads should have
// prevented: the fuzzers treat it as a fault, the game as a load error.
inline constexpr std::string_view kUnexpectedError = "unexpected error while loading: ";

// A plain name: letters, digits, space, '_', '-', '(', ')', '.', no "..", no separators.
bool is_plain_name(std::string_view name);

}  // namespace scene_loader
}  // namespace engine
