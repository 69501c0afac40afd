// The state probe of input scripts: what `dump` writes is what the game holds,
// read back at full precision; the other tester commands act as a player or
// the device would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/app_options.h"
#include "app/engine_setup.h"
#include "app/input_script.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/device/device_services.h"
#include "engine/input/input_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/slider.h"
#include "game/level/GamePlayUI.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Sets up a folder per test that holds both the engine's data and the dump file, and plays input
// scripts against the engine inside it.
class StateProbe : public ::testing::Test {
protected:
    void SetUp() override {
        // The echo setting is shared by the whole process, so TearDown turns it back on for the
        // tests that follow.
        engine::set_log_echo(false);
        engine::clear_log();
        dir_ = fs::temp_directory_path() / ("velmora-probe-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        app::AppOptions o;
        o.content_dir = VELMORA_SOURCE_DIR "/content";
        o.data_dir = dir_ / "data";
        std::string error;
        engine_ = app::make_engine(o, true, error);
        ASSERT_TRUE(engine_) << error;
    }
    void TearDown() override {
        engine_.reset();
        fs::remove_all(dir_);
        engine::set_log_echo(true);
    }
    void enter(const std::string& scene) {
        std::string started;
        ASSERT_EQ(app::start_scene(*engine_, scene, "", started), 0);
    }
    // Plays a script for `seconds`, its dump lines going to the returned file's lines.
    std::vector<json> play(const std::string& script, double seconds) {
        app::ScriptError err;
        auto cmds = app::parse_input_script(script, err);
        EXPECT_TRUE(cmds) << err.message;
        // ASSERT cannot be used in a function that returns a value, so a script that does not
        // parse is reported above and yields no lines.
        if (!cmds) return {};
        app::ScriptPlayer player(std::move(*cmds));
        player.set_dump_file(dir_ / "dump.jsonl");
        double now = 0;
        // Commands due at a moment are applied before the frame that starts there. The 1e-9 keeps
        // rounding in the running sum from adding a frame, so 3.0 s stays at 180 frames. With 0
        // seconds no frame runs at all.
        for (; now < seconds - 1e-9; now += 1.0 / 60) {
            player.apply_due(*engine_, now);
            engine_->frame(1.0 / 60);
        }
        // Runs the commands due at the very end with no frame after them, so a dump made here can
        // be compared with the live objects exactly.
        player.apply_due(*engine_, now);
        std::vector<json> out;
        std::ifstream in(dir_ / "dump.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
    // Finds a component's fields by type name, or null if the line has none of that type. The
    // pointer leads into the line passed in, which must outlive it.
    static const json* component(const json& line, const std::string& type) {
        for (auto& c : line.at("components"))
            if (c.at("type") == type) return &c.at("fields");
        return nullptr;
    }
    static glm::vec3 vec(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}; }

    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(StateProbe, ADumpShowsWhatTheGameHoldsAtFullPrecision) {
    enter("Level5");
    // 119 is the character code of w. The key goes down half way, leaving 1.5 s to gather speed,
    // and both dumps fall on the last moment of the play.
    auto lines =
        play("at 1.5 key down 119\nat 3.0 dump \"AMBULANCE 06\"\nat 3.0 dump \"Canvas\" timer IsAlreadyPaused\n", 3.0);
    ASSERT_EQ(lines.size(), 2u);

    auto* amb = engine_->find_any("AMBULANCE 06");
    const json& car = lines[0];
    EXPECT_EQ(car.at("path"), "AMBULANCE 06");
    EXPECT_TRUE(car.at("active").get<bool>());
    // The same floats, bit for bit: the line was written before this frame ran.
    EXPECT_EQ(vec(car.at("position")), amb->transform().position());
    auto* rb = amb->get_component<engine::physics::Rigidbody>();
    EXPECT_EQ(vec(car.at("rigidbody").at("velocity")), rb->velocity());
    EXPECT_GT(glm::length(rb->velocity()), 1.0f) << "W should have set it moving";
    EXPECT_EQ(car.at("rigidbody").at("constraints"), rb->constraints);

    const json& canvas = lines[1];
    auto* gp = component(canvas, "GamePlayUI");
    ASSERT_NE(gp, nullptr);
    auto& level = *engine_->find("Canvas")->get_component<game::GamePlayUI>();
    // Compared without a tolerance: the number must be written with enough digits to read back as
    // the same float.
    EXPECT_EQ(gp->at("timer").get<float>(), level.timer);
    EXPECT_EQ(gp->at("IsAlreadyPaused").get<bool>(), level.IsAlreadyPaused);
    EXPECT_LT(level.timer, 130.0f);
    EXPECT_FALSE(gp->contains("pausePanel")) << "only the fields asked for";
    EXPECT_EQ(canvas.at("components").size(), 1u) << "components without the fields asked for are left out";
}

TEST_F(StateProbe, EveryActiveRootAndTheEngineComponentsItShows) {
    enter("Newlevel2");
    // The star gives one line for each active root and the unknown path one error line, hence
    // roots + 1. Lines follow the order of the script, so the error comes last.
    auto lines = play("at 0.5 dump *\nat 0.5 dump \"No/Such/Thing\"\n", 0.5);
    ASSERT_GE(lines.size(), 2u);
    std::size_t roots = 0;
    for (auto* r : engine_->roots())
        if (r->active_self()) ++roots;
    EXPECT_EQ(lines.size(), roots + 1);
    EXPECT_EQ(lines.back().at("error"), "no object");

    // A slider's value and range, as the player would see them.
    const engine::ui::Slider* slider = nullptr;
    // Keeps the last slider found; the checks hold for whichever it is.
    for (auto* s : engine_->all<engine::ui::Slider>()) slider = s;
    ASSERT_NE(slider, nullptr);
    // The path is quoted because object names may contain spaces. Playing 0 seconds runs no frame,
    // so the slider cannot change between the dump and the checks. Taking the last line picks this
    // dump even if the file still holds earlier ones.
    auto one = play("at 0 dump \"" + slider->object().path() + "\" value max_value\n", 0);
    ASSERT_FALSE(one.empty());
    auto* f = component(one.back(), "Slider");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->at("value").get<float>(), slider->value);
    EXPECT_EQ(f->at("max_value").get<float>(), slider->max_value);
}

TEST_F(StateProbe, PrefsNetworkAndPointerActAsTheGameWouldSeeThem) {
    enter("Menu");
    // An unquoted 7 must be readable as an integer, while the quotes keep two words together as
    // one string value.
    play(
        "at 0 prefs set RateUs_Counter 7\nat 0 prefs set Name \"two words\"\nat 0 network off\n"
        "at 0.1 pointer 640 360 down\n",
        0.2);
    auto* prefs = engine_->module<engine::PrefsStore>();
    EXPECT_EQ(prefs->get_int("RateUs_Counter"), 7);
    EXPECT_EQ(prefs->get_string("Name"), "two words");
    auto* device = engine_->module<engine::DeviceServices>();
    EXPECT_FALSE(device->internet_reachable());
    auto* in = engine_->module<engine::input::InputModule>();
    auto* p = in->pointer(engine::input::kMousePointer);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->held);
    EXPECT_EQ(p->position, glm::vec2(640, 360));
    // A new player counts from 0 again, but the engine is the same one, so this undoes what the
    // first script left: the network off and the pointer held.
    play("at 0 network on\nat 0 pointer 640 360 up\n", 0.1);
    EXPECT_TRUE(device->internet_reachable());
}

}  // namespace
