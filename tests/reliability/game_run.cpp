/*
 * Starts headless engines on the shipped content, switches them to a chosen scene and searches the
 * live object tree for values that are not finite. The scene and playthrough lists are all derived
 * from one JSON build list, so an unreadable list leaves each of them empty. A test first makes an
 * engine over a temporary data directory, then enters a scene, then steps frames and scans.
 * Failures come back as text or empty results for the caller to assert on.
 */
#include "tests/reliability/game_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <fstream>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/app_options.h"
#include "app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody.h"

namespace reliability {

std::filesystem::path content_dir() { return std::filesystem::path(VELMORA_SOURCE_DIR) / "content"; }

std::vector<std::string> build_list() {
    std::ifstream in(content_dir() / "build.json");
    if (!in) return {};
    try {
        auto j = nlohmann::json::parse(in);
        return j.at("scenes").get<std::vector<std::string>>();
    } catch (const std::exception&) {
        // A missing "scenes" key or a wrong type lands here as well as bad syntax. The list feeds
        // test-suite instantiation, where an exception would escape outside any test body.
        return {};
    }
}

int build_index(const std::string& scene) {
    const auto all = build_list();
    const auto it = std::find(all.begin(), all.end(), scene);
    return it == all.end() ? -1 : int(it - all.begin());
}

std::vector<std::string> level_list() {
    auto all = build_list();
    // Guards the iterator arithmetic below: with one entry, begin() + 2 would pass the end. Five
    // entries give three levels.
    if (all.size() <= 2) return {};
    return {all.begin() + 2, all.end()};
}

TempDataDir::TempDataDir() {
    static std::atomic<int> serial{0};
    // The process id separates test binaries running at once, and the serial separates directories
    // within one process.
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("velmora-reliability-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    // Process ids get reused, so a directory left by an earlier run may carry this very name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDataDir::~TempDataDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the process.
    std::filesystem::remove_all(path_, ec);
}

std::unique_ptr<engine::Engine> make_game(const std::filesystem::path& data_dir, std::string& error,
                                          std::vector<std::pair<std::string, std::string>> layer_options) {
    app::AppOptions o;
    o.layer_options = std::move(layer_options);
    o.headless = true;
    o.content_dir = content_dir();
    o.data_dir = data_dir;
    return app::make_engine(o, true, error);
}

bool enter_scene(engine::Engine& e, const std::string& scene, std::string& error) {
    auto& scenes = e.scenes();
    if (!scenes.load_scene(scene)) {
        error = "scene \"" + scene + "\" was refused";
        return false;
    }
    scenes.process_pending();
    // The request being accepted does not prove the load worked, so the active name decides.
    if (scenes.active_name() != scene) {
        error = "scene \"" + scene + "\" failed to load:";
        for (auto& le : scenes.last_errors()) error += "\n  " + le.text();
        return false;
    }
    return true;
}

std::vector<std::string> scenes_and_playthroughs() {
    auto out = build_list();
    const auto scenes = out;
    const auto dir = std::filesystem::path(VELMORA_SOURCE_DIR) / "tests" / "playthrough";
    std::vector<std::string> extra;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(dir, ec)) {
        if (f.path().extension() != ".json") continue;
        const std::string stem = f.path().stem().string();
        // stem() strips only the last extension: "Level1.rewind.json" gives "Level1.rewind" and is
        // kept, while "Level1.json" gives "Level1", already in the list as a scene.
        if (stem.find('.') == std::string::npos) continue;
        if (std::find(scenes.begin(), scenes.end(), scene_of(stem)) != scenes.end()) extra.push_back(stem);
    }
    // Directory iteration order is unspecified; sorting keeps the parameter order stable between
    // machines.
    std::sort(extra.begin(), extra.end());
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

// Without a dot, find() gives npos and substr() returns the whole name, so plain scene names pass
// through unchanged.
std::string scene_of(const std::string& playthrough) { return playthrough.substr(0, playthrough.find('.')); }

std::filesystem::path plan_file(const std::string& playthrough) {
    const auto plan = std::filesystem::path(VELMORA_SOURCE_DIR) / "tests" / "playthrough" / (playthrough + ".json");
    return std::filesystem::exists(plan) ? plan : std::filesystem::path();
}

std::unique_ptr<app::Bot> playthrough_bot(const std::string& playthrough) {
    const auto plan = plan_file(playthrough);
    return app::make_bot(plan.empty() ? "monkey-seeded" : "plan:" + plan.string());
}

std::string param_name(const ::testing::TestParamInfo<std::string>& info) {
    std::string out;
    // The unsigned char matters: isalnum() is undefined for negative values. "Level1.rewind"
    // becomes "Level1_rewind".
    for (unsigned char c : info.param) out += std::isalnum(c) ? char(c) : '_';
    return out.empty() ? "unnamed" + std::to_string(info.index) : out;
}

namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::quat& q) { return finite(glm::vec3(q.x, q.y, q.z)) && std::isfinite(q.w); }

template <class V>
std::string text(const V& v) {
    std::ostringstream s;
    s << "(";
    for (int i = 0; i < V::length(); ++i) s << (i ? ", " : "") << v[i];
    s << ")";
    return s.str();
}

// Walks depth first and stops at the first bad value. A parent is checked before its children, so
// a NaN that spreads down through world positions is reported at the ancestor. Local values come
// before the world position for the same reason.
std::string check_tree(const engine::SceneObject& o) {
    const auto& t = o.transform();
    if (!finite(t.local_position())) return o.path() + ": local position " + text(t.local_position());
    if (!finite(t.local_rotation())) return o.path() + ": local rotation " + text(t.local_rotation());
    if (!finite(t.local_scale())) return o.path() + ": local scale " + text(t.local_scale());
    if (!finite(t.position())) return o.path() + ": world position " + text(t.position());
    for (const auto& c : o.components()) {
        auto* rb = dynamic_cast<const engine::physics::Rigidbody*>(c.get());
        if (!rb) continue;
        if (!finite(rb->velocity())) return o.path() + ": velocity " + text(rb->velocity());
        if (!finite(rb->angular_velocity())) return o.path() + ": angular velocity " + text(rb->angular_velocity());
    }
    for (auto* child : t.children()) {
        auto bad = check_tree(child->object());
        if (!bad.empty()) return bad;
    }
    return {};
}

}  // namespace

std::string first_non_finite(const engine::Engine& e) {
    for (auto* root : e.roots()) {
        auto bad = check_tree(*root);
        if (!bad.empty()) return bad;
    }
    return {};
}

}  // namespace reliability
