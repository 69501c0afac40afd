/*
 * Gives each test an engine running on its own temporary content folder, so loading a scene by
 * name lands in a stub instead of the real level. SetUp fills the folder first and then creates
 * the engine; TearDown goes the other way round. The other methods are short cuts to the engine's
 * objects, saved values and log, and need SetUp to have run.
 */
#include "tests/game/ambulance/AmbulanceFixture.h"

#include <unistd.h>

#include <fstream>

#include "engine/anim/animator.h"
#include "engine/audio/audio_module.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/device/device_services.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/ui_module.h"
#include "game/level/GamePlayUI.h"
#include "platform/analytics_sdk/analytics_module.h"
#include "tests/game/game_test_world.h"

namespace amb_test {

namespace fs = std::filesystem;

const std::vector<std::string>& build_names() { return game_test::build_names(); }

void AmbulanceTest::SetUp() {
    canvas_ = nullptr;
    static int serial = 0;
    // Process id plus a running number keeps apart tests in parallel processes and tests in the
    // same one: process 4242 uses endings 4242-1, 4242-2 and so on.
    content_ =
        fs::temp_directory_path() / ("velmora-amb-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(content_);
    fs::create_directories(content_ / "scenes");
    fs::copy(fs::path(VELMORA_SOURCE_DIR) / "content/prefabs", content_ / "prefabs", fs::copy_options::recursive);
    fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "content/config.json", content_ / "config.json");
    // Each stub holds a single object named after its scene, such as Scene Level3, by which a test
    // can tell where it landed.
    for (auto& name : build_names())
        std::ofstream(content_ / "scenes" / (name + ".json"))
            << R"({"objects": [{"name": "Scene )" << name << R"("}]})";

    engine_ = game_test::make_game_engine(content_);
    name_scene("Level3");
    // Drops the setup lines so that errors() and logged() report only the test's own.
    engine::clear_log();
}

void AmbulanceTest::TearDown() {
    engine_.reset();
    // With an error code, a failed delete does not throw and cannot fail the test.
    std::error_code ec;
    fs::remove_all(content_, ec);
}

void AmbulanceTest::name_scene(const std::string& name) {
    eng().scenes().set_active_scene(name, eng().scenes().build_index_of(name));
}

void AmbulanceTest::name_scene(int build_index) {
    // An index outside the list throws; a negative one turns into a huge unsigned value and throws
    // as well.
    eng().scenes().set_active_scene(build_names().at(std::size_t(build_index)), build_index);
}

engine::SceneObject& AmbulanceTest::obj(const std::string& name, engine::SceneObject* parent, bool active) {
    auto& o = eng().create_object(name, parent);
    o.set_active(active);
    return o;
}

engine::physics::Rigidbody& AmbulanceTest::body(engine::SceneObject& o) {
    auto& rb = o.add_component<engine::physics::Rigidbody>();
    rb.use_gravity = false;
    rb.can_sleep = false;
    return rb;
}

engine::anim::Animator& AmbulanceTest::animator(engine::SceneObject& o, const std::vector<std::string>& params) {
    auto& a = o.add_component<engine::anim::Animator>();
    for (auto& p : params) a.parameters.values[p] = false;
    return a;
}

engine::SceneObject& AmbulanceTest::canvas() {
    // Created on first use, so tests that never ask for it run without a level controller.
    if (!canvas_) {
        canvas_ = &obj("Canvas");
        // A level's countdown never runs out during a test.
        canvas_->add_component<game::GamePlayUI>().timer = 95;
    }
    return *canvas_;
}

void AmbulanceTest::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) eng().frame(dt);
}

int AmbulanceTest::pref(const std::string& key) { return eng().module<engine::PrefsStore>()->get_int(key); }

void AmbulanceTest::set_pref(const std::string& key, int value) {
    eng().module<engine::PrefsStore>()->set_int(key, value);
}

bool AmbulanceTest::audio_paused() { return eng().module<engine::audio::AudioModule>()->paused(); }

bool AmbulanceTest::logged(const std::string& line) { return engine::log_contains(line); }

std::vector<std::string> AmbulanceTest::errors() {
    std::vector<std::string> out;
    for (auto& e : engine::log_lines())
        if (e.level == engine::LogLevel::Error) out.push_back(e.text);
    return out;
}

}  // namespace amb_test
