/*
 * Builds a private engine over a scratch content folder, writes an optionally edited copy of the
 * fixture level there, loads it, and lets a test step frames and read back what the level did.
 * SetUp has to run first, since the loading, pref, audio and device helpers go through the engine
 * it creates. Prefs, audio and device state are read from engine modules, while analytics events
 * are picked out of the log text.
 */
#include "tests/game/level/LevelFixture.h"

#include <fstream>

#include "engine/audio/audio_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/game/game_test_world.h"

namespace level_test {

namespace fs = std::filesystem;

const std::vector<std::string>& build_names() { return game_test::build_names(); }

namespace {
const fs::path kSource = VELMORA_SOURCE_DIR;
const fs::path kFixture = kSource / "tests/fixtures/level/level.json";
constexpr const char* kEventPrefix = "Analytics: ";
}  // namespace

void LevelFixture::SetUp() {
    // Stand-ins for the scenes the level's buttons lead to.
    content_ = game_test::make_scratch_content("level", {"prefabs"});
    make_engine();
}

void LevelFixture::TearDown() {
    // The engine goes first, so none is left running over a deleted folder. The error_code
    // overload keeps a failed removal from throwing out of the teardown.
    engine_.reset();
    std::error_code ec;
    fs::remove_all(content_, ec);
}

void LevelFixture::make_engine(const std::function<void(app::EngineSetup&)>& edit) {
    // Destroying the old engine before building the new one keeps two from being alive at once;
    // the assignment alone would construct the second while the first still exists.
    engine_.reset();
    engine_ = game_test::make_game_engine(content_, edit);
}

fs::path LevelFixture::write_scene(const std::function<void(nlohmann::json&)>& edit) {
    // Every call starts from the untouched fixture, so edits from an earlier load never pile up.
    std::ifstream in(kFixture);
    auto scene = nlohmann::json::parse(in);
    if (edit) edit(scene);
    const auto file = content_ / "level.json";
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before its path reaches the loader.
    std::ofstream(file) << scene.dump(2);
    return file;
}

game::GamePlayUI& LevelFixture::load(int build_index, const std::function<void(nlohmann::json&)>& edit) {
    const auto file = write_scene(edit);
    auto errors = eng().scenes().load_file_now(file, build_index, build_names().at(std::size_t(build_index)));
    // All load errors are recorded first; the throw then ends the test, because a fatal gtest
    // assertion cannot be used in a function that returns a value.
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
