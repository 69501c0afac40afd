/*
 * Gives each rewind test its own temporary content folder and engine, then lets it generate, load
 * and step a small level. SetUp prepares the folder, empty scenes and a gravity-free world; load
 * overwrites Level1 with a scene made from the given movers and sets them going. The other helpers
 * look up objects in that level, trigger a crash or a rewind, and compute which recorded frame
 * playback should show. Lookups that find nothing throw with a message, so a test stops there
 * instead of following a null pointer.
 */
#include "tests/game/rewind/RewindFixture.h"

#include <unistd.h>

#include <fstream>

#include "app/engine_setup.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_module.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_module.h"
#include "game/rewind/OnTenter1.h"

namespace rewind_test {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
const fs::path kSource = VELMORA_SOURCE_DIR;
// The order matters: load passes build index 2 for Level1, which is its place in this list.
const std::vector<std::string> kScenes = {"Splash", "Menu", "Level1"};
}  // namespace

void RewindFixture::SetUp() {
    static int serial = 0;
    // The process id keeps parallel runs apart and the serial separates tests within one run. A
    // leftover folder with the same name is cleared below.
    content_ =
        fs::temp_directory_path() / ("velmora-rewind-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(content_);
    fs::create_directories(content_ / "scenes");
    fs::copy(kSource / "content/prefabs", content_ / "prefabs", fs::copy_options::recursive);
    if (fs::exists(kSource / "content/config.json"))
        fs::copy_file(kSource / "content/config.json", content_ / "config.json");
    // Every listed scene gets a valid but empty file; load later replaces the one for Level1.
    for (auto& name : kScenes) std::ofstream(content_ / "scenes" / (name + ".json")) << R"({"objects": []})";

    // The drivers' engine, with this fixture's three-scene list.
    auto setup = app::test_setup(content_);
    setup.load_build_list = false;
    std::string error;
    engine_ = app::build_engine(setup, error);
    ASSERT_TRUE(engine_) << error;
    // Without gravity the movers do not fall, so their paths follow from the velocities that load
    // gives them.
    engine::physics::PhysicsModule::of(*engine_).set_gravity({0, 0, 0});
    engine_->scenes().set_build_list(kScenes);
    engine::clear_log();
}

void RewindFixture::TearDown() {
    engine_.reset();
    std::error_code ec;
    // The error_code overload reports a failed delete through ec instead of throwing out of the
    // teardown.
    fs::remove_all(content_, ec);
}

// Needs at least one mover, and at least one with a keeper: the at(0) calls below throw otherwise.
// The first mover also goes into the controller's body list, and the first keeper receives the
// button's click. A negative crash_volume_z leaves the crash volume out, while 0 still places one.
void RewindFixture::load(const std::vector<Mover>& movers, float crash_volume_z) {
    json keepers = json::array();
    for (auto& m : movers)
        if (m.keeper) keepers.push_back(m.name);
    json ui = {
        {"prefab", "level_ui"},
        {"components",
         {{{"type", "GamePlayUI"},
           {"fields", {{"timer", 95}, {"RewindObj", keepers}, {"RewindRigidBody", {movers.at(0).name, "Crate"}}}}}}},
        {"children",
         {{{"name", "RewindPlayBtn"},
           {"components",
            {{{"type", "Button"},
              {"fields",
               {{"onClick",
                 {{{"target", keepers.at(0)},
                   {"component", "RewindObjectsTimeKeeper"},
                   {"method", "Draging"}}}}}}}}}}}}};
    json objects = json::array({ui});
    for (auto& m : movers) {
        json comps = {{{"type", "Rigidbody"}, {"fields", {{"use_gravity", false}, {"angular_drag", 0}}}},
                      {{"type", "BoxCollider"}, {"fields", {{"size", {1, 1, 1}}}}}};
        if (m.keeper) comps.push_back({{"type", "RewindObjectsTimeKeeper"}});
        objects.push_back({{"name", m.name}, {"tag", m.tag}, {"position", {m.lane_x, 0, 0}}, {"components", comps}});
    }
    objects.push_back({{"name", "Crate"},
                       {"position", {-50, 0, 0}},
                       {"components",
                        {{{"type", "Rigidbody"}, {"fields", {{"use_gravity", false}}}},
                         {{"type", "BoxCollider"}, {"fields", {{"size", {1, 1, 1}}}}}}}});
    if (crash_volume_z >= 0) {
        json volume = {{"prefab", "crash_volume"}, {"position", {0, 0, crash_volume_z}}};
        // The box is 400 units wide in x, so movers in widely separated lanes can all run into it.
        volume["components"] = {{{"type", "BoxCollider"}, {"fields", {{"size", {400, 10, 2}}}}}};
        objects.push_back(volume);
    }
    const auto file = content_ / "scenes" / "Level1.json";
    std::ofstream(file) << json{{"objects", objects}}.dump(2);
    auto errors = eng().scenes().load_file_now(file, 2, "Level1");
    // All errors are recorded before the throw, so the report lists each one. The throw then ends
    // the test, whereas an ASSERT here would only return from load.
    for (auto& e : errors) ADD_FAILURE() << e.text();
    if (!errors.empty()) throw std::runtime_error("rewind test level did not load");
    // Start everything with no time passing, then set the movers going.
    frames(1, 0);
    for (auto& m : movers) {
        body(m.name).set_velocity({0, 0, m.speed});
        body(m.name).set_angular_velocity({0, m.spin, 0});
    }
}

void RewindFixture::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) eng().frame(dt);
}

game::GamePlayUI& RewindFixture::level() {
    auto* gp = object("Canvas").get_component<game::GamePlayUI>();
    if (!gp) throw std::runtime_error("no level controller");
    return *gp;
}

engine::ui::Slider& RewindFixture::slider() { return *level().slider; }

engine::SceneObject& RewindFixture::object(const std::string& path) {
    auto* o = eng().find_any(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

game::RewindObjectsTimeKeeper& RewindFixture::keeper(const std::string& name) {
    auto* k = object(name).get_component<game::RewindObjectsTimeKeeper>();
    if (!k) throw std::runtime_error("no keeper on " + name);
    return *k;
}

engine::physics::Rigidbody& RewindFixture::body(const std::string& name) {
    auto* b = object(name).get_component<engine::physics::Rigidbody>();
    if (!b) throw std::runtime_error("no body on " + name);
    return *b;
}

bool RewindFixture::shown(const std::string& path) { return object(path).active_self(); }

// Counts exact matches of the whole text; a longer line that merely contains it does not count.
int RewindFixture::count_log(const std::string& line) {
    int n = 0;
    for (auto& t : engine::log_texts())
        if (t == line) ++n;
    return n;
}

// Sets the static crash flag directly, so a test can have a crash without steering a body into the
// volume.
void RewindFixture::crash() { game::OnTenter1::rewindBool = true; }

void RewindFixture::press_rewind() {
    auto* button = object("Canvas/RewindPlayBtn").get_component<engine::ui::Button>();
    // A failed ASSERT leaves only this function, so the click is skipped but the calling test
    // carries on.
    ASSERT_NE(button, nullptr);
    button->click();
}

// Steps until the rewind ends and returns the number of frames used; a result equal to limit may
// mean it was cut off. last_slider keeps the last value seen while still reversing: if playback
// ends during the fifth frame, the result is 5 and the value is from after the fourth. With no
// rewind running it returns 0 and the current value.
int RewindFixture::play_back(float* last_slider, int limit) {
    int n = 0;
    if (last_slider) *last_slider = slider().value;
    while (level().reverisssng && n < limit) {
        frames(1);
        ++n;
        if (level().reverisssng && last_slider) *last_slider = slider().value;
    }
    return n;
}

glm::vec3 RewindFixture::expected_frame(const game::RewindObjectsTimeKeeper& k, int index) {
    const auto n = k.positionVal.size();
    const auto i = std::size_t(index);
    // An index past the record falls back to the entry 35 from the end: with 100 entries, index
    // 120 reads entry 65. A negative index becomes a huge unsigned number and takes the same path.
    // The fallback needs at least 35 entries.
    return k.positionVal[i < n ? i : n - 35];
}

// Applies the same index rule to the recorded rotations, so position and angles are expected from
// the same frame as long as both lists have equal length.
glm::vec3 RewindFixture::expected_angles(const game::RewindObjectsTimeKeeper& k, int index) {
    const auto n = k.rotationVal.size();
    const auto i = std::size_t(index);
    return k.rotationVal[i < n ? i : n - 35];
}

}  // namespace rewind_test
