/*
 * Looks up link targets in a JSON file that is parsed once per content folder and then kept in
 * memory. Each lookup goes through the cached loader, which falls back to an empty object when the
 * file can't be used.
 */
#include "game/common/GameConfig.h"

#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"

namespace game::config {
namespace {

// Failures are cached too, so a broken file is logged once and later edits go unseen until a
// restart. The returned reference outlives the lock because map entries stay in place and none are
// erased.
const nlohmann::json& load(const std::filesystem::path& content) {
    static std::mutex m;
    static std::map<std::filesystem::path, nlohmann::json> cache;
    std::lock_guard lock(m);
    auto it = cache.find(content);
    if (it != cache.end()) return it->second;
    nlohmann::json j = nlohmann::json::object();
    std::error_code ec;
    if (std::filesystem::exists(content / "config.json", ec)) {
        std::vector<engine::LoadError> errors;
        if (auto parsed = engine::scene_loader::read_json_file(content / "config.json", "config.json", errors);
            parsed && parsed->is_object())
            j = std::move(*parsed);
        else
            engine::log_warning((errors.empty() ? std::string("config.json: expected an object") : errors.front().text()) +
                                "; the game's links stay empty");
    }
    return cache.emplace(content, std::move(j)).first->second;
}

}  // namespace

// Without a running engine the relative folder "content" is used. A value that is not a string
// reads as empty, like an absent one.
std::string link(std::string_view key) {
    auto* e = engine::Engine::current_or_null();
    const auto& j = load(e ? e->content_dir() : std::filesystem::path("content"));
    auto links = j.find("links");
    if (links == j.end() || !links->is_object()) return {};
    auto it = links->find(std::string(key));
    return (it != links->end() && it->is_string()) ? it->get<std::string>() : std::string();
}

}  // namespace game::config
