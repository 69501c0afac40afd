#include "tests/game/helicopter/HeliFixture.h"

#include <unistd.h>

#include <cmath>
#include <fstream>

#include "engine/audio/audio_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/device/device_services.h"
#include "engine/physics/physics_module.h"
#include "engine/ui/ui_module.h"
#include "platform/analytics_sdk/analytics_module.h"

namespace heli_test {

namespace fs = std::filesystem;

namespace {
const fs::path kSource = VELMORA_SOURCE_DIR;
const fs::path kCircuit = kSource / "tests/fixtures/helicopter/heli_circuit.json";

std::vector<std::string> build_names() {
    std::vector<std::string> n = {"Splash",  "Menu",    "Level1", "Level9",  "Level9B", "Level9C", "Level2",
                                  "Level2B", "Level3",  "Level4", "Level14", "Level15", "Level5",  "Level10",
                                  "Level6",  "Level11", "Level7", "Level12", "Level8",  "Level13"};
    for (int i = 1; i <= 10; ++i) n.push_back("Newlevel" + std::to_string(i));
    return n;
}
}  // namespace

nlohmann::json& entry(nlohmann::json& scene, const std::string& name) {
    for (auto& o : scene["objects"])
        if (o.value("name", "") == name || o.value("prefab", "") == name) return o;
    throw std::runtime_error("no entry " + name);
}

void HeliFixture::SetUp() {
    static int serial = 0;
    content_ =
        fs::temp_directory_path() / ("velmora-heli-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(content_);
    fs::create_directories(content_ / "scenes");
    for (const char* dir : {"prefabs", "sounds"})
        fs::copy(kSource / "content" / dir, content_ / dir, fs::copy_options::recursive);
    fs::copy_file(kSource / "content/config.json", content_ / "config.json");
    for (auto& name : build_names()) std::ofstream(content_ / "scenes" / (name + ".json")) << R"({"objects": []})";

    engine::EngineConfig cfg;
    cfg.content_dir = content_;
    cfg.headless = true;
    engine_ = std::make_unique<engine::Engine>(cfg);
    engine_->add_module<engine::PrefsStore>();
    engine_->add_module<engine::input::InputModule>();
    engine_->add_module<engine::ui::UiModule>();
    engine_->add_module<engine::physics::PhysicsModule>();
    engine_->add_module<platform::analytics::AnalyticsModule>();
    engine_->add_module<engine::DeviceServices>();
    engine_->add_module<engine::audio::AudioModule>(true);
    engine_->scenes().set_build_list(build_names());
    engine::clear_log();
}

void HeliFixture::TearDown() {
    engine_.reset();
    std::error_code ec;
    fs::remove_all(content_, ec);
}

void HeliFixture::load(int build_index, const std::function<void(nlohmann::json&)>& edit) {
    std::ifstream in(kCircuit);
    auto scene = nlohmann::json::parse(in);
    if (edit) edit(scene);
    const auto file = content_ / "circuit.json";
    std::ofstream(file) << scene.dump(1);
    auto errors = eng().scenes().load_file_now(file, build_index, build_names().at(std::size_t(build_index)));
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
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace heli_test
