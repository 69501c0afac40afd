/*
 * Turns a scene request into a replacement of the running scene. load_scene and load_scene_async
 * check the request against the build list and only record it in pending_; process_pending later
 * takes it, obtains a parsed document (on the spot or from the worker's future) and hands it to
 * switch_to. That builds the new objects beside the old ones and drops the old only after the
 * build succeeded; on failure return_to_running_scene may start the old scene again. load_file_now
 * bypasses the request and calls switch_to directly. The build list must be filled first, since an
 * empty one refuses all requests.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine), async_progress_(std::make_shared<std::atomic<float>>(0)) {}
SceneManager::~SceneManager() = default;

std::optional<std::vector<std::string>> read_build_list(const std::filesystem::path& content_dir, std::string& error,
                                                        std::size_t max_bytes) {
    std::vector<LoadError> errors;
    auto j = scene_loader::read_json_file(content_dir / "build.json", "build.json", errors, max_bytes);
    if (!j) {
        error.clear();
        for (auto& e : errors) error += (error.empty() ? "" : "\n") + e.text();
        return std::nullopt;
    }
    const nlohmann::json* list = json_read::find(*j, "scenes");
    if (!list || !list->is_array()) {
        error = "build.json: expected {\"scenes\": [names]}";
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (auto& n : *list) {
        std::string name;
        if (!json_read::read(n, name).empty() || !scene_loader::is_plain_name(name)) {
            // Earlier entries were all pushed, so names.size() is the index of the bad one: if the
            // third entry fails, the message says "scene 2".
            error = "build.json: scene " + std::to_string(names.size()) + " is not a plain scene name";
            return std::nullopt;
        }
        names.push_back(std::move(name));
    }
    return names;
}

bool SceneManager::load_build_list() {
    std::string error;
    auto names = read_build_list(engine_.content_dir(), error, limits_.max_file_bytes);
    if (!names) {
        // Logs one line per fault. For "a\nb", at goes 0, 2, 4: it logs "a", then "b", and stops
        // because 4 is past the size of 3.
        for (std::size_t at = 0, nl; at <= error.size(); at = nl + 1) {
            nl = std::min(error.find('\n', at), error.size());
            log_error(error.substr(at, nl - at));
        }
        return false;
    }
    // Reached only with a complete list; a failed read keeps the previous one.
    build_list_ = std::move(*names);
    return true;
}

void SceneManager::set_build_list(std::vector<std::string> names) { build_list_ = std::move(names); }

int SceneManager::build_index_of(std::string_view name) const {
    // With duplicate names the lowest index wins.
    for (std::size_t i = 0; i < build_list_.size(); ++i)
        if (build_list_[i] == name) return int(i);
    return -1;
}

bool SceneManager::load_scene(std::string_view name) {
    const int index = build_index_of(name);
    if (index < 0) {
        log_error("Scene \"" + std::string(name) + "\" is not in the build list; not loaded");
        return false;
    }
    // A later request replaces an earlier one that has not been processed. If that one was still
    // parsing on a worker, dropping its future waits for the worker to finish, as futures from
    // std::async do.
    pending_ = Pending{std::string(name), index, nullptr};
    return true;
}

bool SceneManager::load_scene(int build_index) {
    if (build_index < 0 || build_index >= int(build_list_.size())) {
        log_error("Scene build index " + std::to_string(build_index) + " is not in the build list; not loaded");
        return false;
    }
    pending_ = Pending{build_list_[std::size_t(build_index)], build_index, nullptr};
    return true;
}

bool SceneManager::load_scene_async(int build_index) {
    if (build_index < 0 || build_index >= int(build_list_.size())) {
        log_error("Scene build index " + std::to_string(build_index) + " is not in the build list; not loaded");
        return false;
    }
    const std::string name = build_list_[std::size_t(build_index)];
    auto content = engine_.content_dir();
    auto progress = async_progress_;
    progress->store(0.1f);
    // The worker gets copies of the path, name and limits and shares ownership of the progress
    // value, so it never reads the manager, whose members the main thread may change meanwhile.
    auto fut = std::make_shared<std::future<std::pair<std::optional<SceneDocument>, std::vector<LoadError>>>>(
        std::async(std::launch::async, [content, name, progress, limits = limits_] {
            std::vector<LoadError> errors;
            auto doc = scene_loader::parse_scene(content, name, errors, limits);
            progress->store(0.9f);
            return std::make_pair(std::move(doc), std::move(errors));
        }));
    pending_ = Pending{name, build_index, fut};
    return true;
}

bool SceneManager::async_in_progress() const { return pending_ && pending_->async; }
float SceneManager::async_progress() const { return async_in_progress() ? async_progress_->load() : 1.0f; }
bool SceneManager::has_pending() const { return pending_.has_value(); }

void SceneManager::set_active_scene(std::string name, int build_index) {
    active_name_ = std::move(name);
    active_index_ = build_index;
}

void SceneManager::process_pending() {
    if (!pending_) return;
    if (pending_->async) {
        // A headless run is a simulation stepped at a fixed delta: if the wall
        // clock chose the frame of the switch, two runs of the same input
        // would differ. So it waits for the parse, as a synchronous load would.
        if (engine_.headless())
            pending_->async->wait();
        else if (pending_->async->wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        // The request is moved out and cleared before the switch, because callbacks run by
        // switch_to may ask for another scene; resetting afterwards would erase that new request.
        auto p = std::move(*pending_);
        pending_.reset();
        auto [doc, errors] = p.async->get();
        async_progress_->store(1.0f);
        switch_to(p.name, p.index, std::move(doc), std::move(errors));
        return;
    }
    auto p = std::move(*pending_);
    pending_.reset();
    std::vector<LoadError> errors;
    auto doc = scene_loader::parse_scene(engine_.content_dir(), p.name, errors, limits_);
    switch_to(p.name, p.index, std::move(doc), std::move(errors));
}

bool SceneManager::switch_to(const std::string& name, int index, std::optional<SceneDocument> doc,
                             std::vector<LoadError> errors) {
    std::optional<std::vector<SceneObject*>> roots;
    // The roots stay detached here, so the old scene is still whole if the build fails. A missing
    // document skips the build and takes the same failure path, with the parse errors.
    if (doc) roots = scene_loader::build(engine_, *doc, errors, scene_loader::BuildOptions{.adopt_now = false});
    if (!roots) {
        last_errors_ = errors;
        for (auto& e : errors) log_error(e.text());
        log_error("Scene \"" + name + "\" failed to load; staying on \"" + active_name_ + "\"");
        if (on_load_failed_) on_load_failed_(name, errors);
        return_to_running_scene(name);
        return false;
    }
    last_errors_.clear();
    // The order matters: the old objects go first, sparing the new roots, then the serial and the
    // active name and index change, and only then are the roots adopted. Code woken by adopt
    // therefore already sees the new scene as the active one.
    engine_.unload_scene_objects_except(*roots);
    ++serial_;
    engine_.begin_scene(serial_);
    active_name_ = name;
    active_index_ = index;
    for (SceneObject* r : *roots) engine_.adopt(*r);
    engine_.notify_scene_loaded();
    return true;
}

void SceneManager::return_to_running_scene(const std::string& failed) {
    // The scene that asked for the switch has usually put up its loading
    // screen already; it starts over so the player can choose again. Once
    // only: if it fails too, what runs stays as it is.
    if (returning_ || active_index_ < 0 || active_name_ == failed || build_index_of(active_name_) != active_index_)
        return;
    returning_ = true;
    std::vector<LoadError> errors;
    auto doc = scene_loader::parse_scene(engine_.content_dir(), active_name_, errors, limits_);
    // Copied because switch_to clears last_errors_ on success and overwrites it on failure.
    const auto kept = last_errors_;
    switch_to(active_name_, active_index_, std::move(doc), std::move(errors));
    last_errors_ = kept;  // what the caller asks about is the scene that failed
    returning_ = false;
}

std::vector<LoadError> SceneManager::load_file_now(const std::filesystem::path& file, int build_index,
                                                   std::string scene_name) {
    std::vector<LoadError> errors;
    auto doc = scene_loader::parse_file(engine_.content_dir(), file, errors, limits_);
    if (doc && !scene_name.empty()) doc->name = scene_name;
    // Copied before doc is moved away. If parsing failed, the file name without its extension
    // stands in, e.g. "arena" for "levels/arena.json", and scene_name is not used.
    const std::string name = doc ? doc->name : file.stem().string();
    switch_to(name, build_index, std::move(doc), errors);
    // Empty after a successful switch, so an empty result means the scene is running.
    return last_errors_;
}

}  // namespace engine
