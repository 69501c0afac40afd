/*
 * Builds and drives the engine the helicopter tests run on. SetUp makes a scratch content
 * directory and an engine over it; load reads the circuit JSON from the source tree, applies the
 * caller's edit and loads a copy written to the scratch directory. The accessors look objects up
 * by path on every call, so they need a loaded scene first.
 */
#include "tests/game/helicopter/HeliFixture.h"

#include <cmath>
#include <fstream>

#include "engine/core/scene_manager.h"
#include "tests/game/game_test_world.h"

namespace heli_test {

namespace fs = std::filesystem;

namespace {
const fs::path kSource = VELMORA_SOURCE_DIR;
const fs::path kCircuit = kSource / "tests/fixtures/helicopter/heli_circuit.json";
}  // namespace

// The first match wins. The reference points into the scene's own array, so adding to `objects`
// can leave it dangling.
nlohmann::json& entry(nlohmann::json& scene, const std::string& name) {
    for (auto& o : scene["objects"])
        if (o.value("name", "") == name || o.value("prefab", "") == name) return o;
    throw std::runtime_error("no entry " + name);
}

void HeliFixture::SetUp() {
    content_ = game_test::make_scratch_content("heli", {"prefabs", "sounds"});
    engine_ = game_test::make_game_engine(content_);
}

void HeliFixture::TearDown() {
    // The engine goes before the directory it was built on; the error code keeps a failed delete
    // from throwing.
    engine_.reset();
    std::error_code ec;
    fs::remove_all(content_, ec);
}

void HeliFixture::load(int build_index, const std::function<void(nlohmann::json&)>& edit) {
    std::ifstream in(kCircuit);
    auto scene = nlohmann::json::parse(in);
    if (edit) edit(scene);
    const auto file = content_ / "circuit.json";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(file) << scene.dump(1);
    auto errors =
        eng().scenes().load_file_now(file, build_index, game_test::build_names().at(std::size_t(build_index)));
    for (auto& e : errors) ADD_FAILURE() << e.text();
    if (!errors.empty()) throw std::runtime_error("circuit fixture did not load");
    frames(1, 0);
}

void HeliFixture::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) eng().frame(dt);
}

void HeliFixture::steps(int n) {
    for (int i = 0; i < n; ++i) eng().frame(eng().time().fixed_step);
}

engine::SceneObject& HeliFixture::obj(const std::string& path) {
    auto* o = eng().find_any(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

game::HelicopterController& HeliFixture::heli() {
    auto* c = obj("HelicopterModel").get_component<game::HelicopterController>();
    if (!c) throw std::runtime_error("no flight controller");
    return *c;
}

engine::physics::Rigidbody& HeliFixture::body() {
    return *obj("HelicopterModel").get_component<engine::physics::Rigidbody>();
}

engine::ui::Slider& HeliFixture::throttle() {
    return *obj("Canvas/Heli_speedThrotle").get_component<engine::ui::Slider>();
}

float HeliFixture::yaw() {
    const glm::vec3 f = obj("HelicopterModel").transform().forward();
    // Forward (1, 0, 0) gives atan2(1, 0), which is 90 degrees.
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace heli_test
