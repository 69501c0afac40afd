#include "tests/game/level/LevelFixture.h"

#include <unistd.h>

#include <fstream>

#include "engine/audio/audio_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/device/device_services.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_module.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/ui_module.h"
#include "platform/analytics_sdk/analytics_module.h"
#include "platform/vehicle/vehicle_controller.h"

namespace level_test {

namespace fs = std::filesystem;

const std::vector<std::string>& build_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"Splash",  "Menu",    "Level1", "Level9",  "Level9B", "Level9C", "Level2",
                                      "Level2B", "Level3",  "Level4", "Level14", "Level15", "Level5",  "Level10",
                                      "Level6",  "Level11", "Level7", "Level12", "Level8",  "Level13"};
        for (int i = 1; i <= 10; ++i) n.push_back("Newlevel" + std::to_string(i));
        return n;
    }();
    return names;
}

namespace {
const fs::path kSource = VELMORA_SOURCE_DIR;
const fs::path kFixture = kSource / "tests/fixtures/level/level.json";
constexpr const char* kEventPrefix = "Analytics: ";
}  // namespace

void LevelFixture::SetUp() {
    static int serial = 0;
    content_ =
        fs::temp_directory_path() / ("velmora-level-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(content_);
    fs::create_directories(content_ / "scenes");
    fs::copy(kSource / "content/prefabs", content_ / "prefabs", fs::copy_options::recursive);
    fs::copy_file(kSource / "content/config.json", content_ / "config.json");
    // Stand-ins for the scenes the level's buttons lead to.
    for (auto& name : build_names()) std::ofstream(content_ / "scenes" / (name + ".json")) << R"({"objects": []})";
    make_engine();
}

void LevelFixture::TearDown() {
    engine_.reset();
    std::error_code ec;
    fs::remove_all(content_, ec);
}

void LevelFixture::make_engine() {
    engine_.reset();
    engine::EngineConfig cfg;
    cfg.content_dir = content_;
    cfg.headless = true;
    engine_ = std::make_unique<engine::Engine>(cfg);
    engine_->add_module<engine::PrefsStore>();
    engine_->add_module<engine::input::InputModule>();
    engine_->add_module<engine::ui::UiModule>();
    engine_->add_module<engine::physics::PhysicsModule>();
    engine_->add_module<platform::analytics::AnalyticsModule>();  // events kept in memory
    add_service_modules();
    engine_->scenes().set_build_list(build_names());
    engine::clear_log();
}

fs::path LevelFixture::write_scene(const std::function<void(nlohmann::json&)>& edit) {
    std::ifstream in(kFixture);
    auto scene = nlohmann::json::parse(in);
    if (edit) edit(scene);
    const auto file = content_ / "level.json";
    std::ofstream(file) << scene.dump(2);
    return file;
}

game::GamePlayUI& LevelFixture::load(int build_index, const std::function<void(nlohmann::json&)>& edit) {
    const auto file = write_scene(edit);
    auto errors = eng().scenes().load_file_now(file, build_index, build_names().at(std::size_t(build_index)));
    for (auto& e : errors) ADD_FAILURE() << e.text();
    if (!errors.empty()) throw std::runtime_error("fixture level did not load");
    // Two frames: the loading veil the controller shows at start starts in the next one.
    frames(2, 0);
    return level();
}

std::vector<std::string> LevelFixture::load_errors(const std::function<void(nlohmann::json&)>& edit) {
    std::vector<std::string> out;
    for (auto& e : eng().scenes().load_file_now(write_scene(edit), 12, "Level5")) out.push_back(e.text());
    return out;
}

game::GamePlayUI& LevelFixture::level() {
    auto* canvas = eng().find_any("Canvas");
    if (!canvas || !canvas->get_component<game::GamePlayUI>()) throw std::runtime_error("no level controller");
    return *canvas->get_component<game::GamePlayUI>();
}

void LevelFixture::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) eng().frame(dt);
}

int LevelFixture::pref(const std::string& key) { return eng().module<engine::PrefsStore>()->get_int(key); }

void LevelFixture::set_pref(const std::string& key, int value) {
    eng().module<engine::PrefsStore>()->set_int(key, value);
}

bool LevelFixture::shown(const std::string& path) {
    auto* o = eng().find_any(path);
    if (!o) throw std::runtime_error("no object " + path);
    return o->active_self();
}

std::vector<std::string> LevelFixture::take_events() {
    std::vector<std::string> out;
    for (auto& line : engine::log_texts())
        if (line.rfind(kEventPrefix, 0) == 0) out.push_back(line.substr(std::string_view(kEventPrefix).size()));
    engine::clear_log();
    return out;
}

}  // namespace level_test

namespace level_test {

void LevelFixture::add_service_modules() {
    engine_->add_module<engine::DeviceServices>();
    engine_->add_module<engine::audio::AudioModule>(true);  // silent, same state
}

float LevelFixture::listener_volume() { return eng().module<engine::audio::AudioModule>()->listener_volume(); }

bool LevelFixture::audio_paused() { return eng().module<engine::audio::AudioModule>()->paused(); }

bool LevelFixture::ambulance_controls_on(const std::string& name) {
    auto* o = eng().find_any(name);
    if (!o) throw std::runtime_error("no vehicle " + name);
    return o->get_component<platform::vehicle::VehicleController>()->takes_player_controls;
}

engine::DeviceServices& LevelFixture::device() { return *eng().module<engine::DeviceServices>(); }

void LevelFixture::set_network(bool reachable) {
    device().set_reachability(reachable ? engine::NetworkReachability::ViaLocalArea
                                        : engine::NetworkReachability::NotReachable);
}

std::vector<std::string> LevelFixture::opened_links() { return device().opened_links(); }

}  // namespace level_test
