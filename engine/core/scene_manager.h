#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/load_limits.h"
namespace engine {

class Engine;
class SceneObject;

// A parsed scene file with its prefabs expanded, ready to build on the main thread.
struct SceneDocument {
    std::string name;
    std::filesystem::path file;
    nlohmann::json objects;  // array of expanded object entries
};

struct LoadError {
    std::string file;       // content-relative path
    std::string object;     // object path, may be empty
    std::string component;  // may be empty
    std::string field;      // may be empty
    std::string message;
    std::string text() const;  // "file: object: component.field: message"
};

// The scene names of <content_dir>/build.json in build-index order: the one
// reader of the list, for the engine, the tools and the tests. Null with
// `error` set (one line per fault) when it is missing or broken.
std::optional<std::vector<std::string>> read_build_list(const std::filesystem::path& content_dir, std::string& error,
                                                        std::size_t max_bytes = scene_loader::Limits{}.max_file_bytes);

// Scene catalogue (content/build.json) and loading. Switches take effect at
// step 2 of the next frame; a scene that fails to load leaves the running one.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Reads content/build.json. False (and a log line) when missing or broken.
    bool load_build_list();
    void set_build_list(std::vector<std::string> names);
    const std::vector<std::string>& build_list() const { return build_list_; }
    int build_index_of(std::string_view name) const;  // -1 when not listed

    // Requests; refused with a log line when the name/index is not in the list.
    bool load_scene(std::string_view name);
    bool load_scene(int build_index);
    // Parses on a worker thread, switches on the main thread when ready.
    bool load_scene_async(int build_index);
    bool async_in_progress() const;
    float async_progress() const;

    // The running scene (-1 / "" before the first load, or for a scene built in code).
    int active_index() const { return active_index_; }
    const std::string& active_name() const { return active_name_; }
    // For tests that build their scene in code: names the running scene.
    void set_active_scene(std::string name, int build_index);

    // Loads a scene file directly (tests, tools): parse + build now, replacing
    // the running scene objects. Errors are returned, nothing is half-built.
    std::vector<LoadError> load_file_now(const std::filesystem::path& file, int build_index = -1,
                                         std::string scene_name = "");

    // Step 2 of the frame: performs a requested switch.
    void process_pending();
    bool has_pending() const;
    // How many switches have taken effect so far.
    int switch_count() const { return serial_; }

    // Last load's errors (for the content checker and tests).
    const std::vector<LoadError>& last_errors() const { return last_errors_; }

    // Told when a requested scene fails to load (after its errors are logged),
    // so the player sees why; the scene that was running then starts over.
    using LoadFailedHandler = std::function<void(const std::string& scene, const std::vector<LoadError>& errors)>;
    void set_load_failed_handler(LoadFailedHandler handler) { on_load_failed_ = std::move(handler); }

    // The bounds on what one scene file may expand to (objects, prefab depth, size).
    void set_limits(const scene_loader::Limits& limits) { limits_ = limits; }
    const scene_loader::Limits& limits() const { return limits_; }

private:
    struct Pending {
        std::string name;
        int index;
        std::shared_ptr<std::future<std::pair<std::optional<SceneDocument>, std::vector<LoadError>>>> async;
    };
    bool switch_to(const std::string& name, int index, std::optional<SceneDocument> doc, std::vector<LoadError> errs);
    void return_to_running_scene(const std::string& failed);

    Engine& engine_;
    std::vector<std::string> build_list_;
    int active_index_ = -1;
    std::string active_name_;
    std::optional<Pending> pending_;
    std::shared_ptr<std::atomic<float>> async_progress_;
    std::vector<LoadError> last_errors_;
    int serial_ = 0;
    LoadFailedHandler on_load_failed_;
    bool returning_ = false;
    scene_loader::Limits limits_;
};

}  // namespace engine
