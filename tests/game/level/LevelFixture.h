#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/device/device_services.h"
#include "game/level/GamePlayUI.h"

namespace level_test {

// The project's scene list, in build-index order.
const std::vector<std::string>& build_names();

// Plays the fixture level headless in a fresh engine. Scene switches go to
// empty stand-in scenes in a private content folder, so a test can see where
// a button led.
class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Engine& eng() { return *engine_; }
    // Loads the fixture as the scene at this build index and runs its first
    // frame with no time passing, so nothing has counted yet. `edit` may
    // change the scene file first.
    game::GamePlayUI& load(int build_index, const std::function<void(nlohmann::json&)>& edit = {});
    // The load errors of an edited fixture (nothing is loaded).
    std::vector<std::string> load_errors(const std::function<void(nlohmann::json&)>& edit);
    game::GamePlayUI& level();
    void frames(int n, double dt = 1.0 / 60);

    int pref(const std::string& key);
    void set_pref(const std::string& key, int value);
    // Active flag of an object under the level (inactive ones included).
    bool shown(const std::string& path);
    // Events logged since the last call, without the "Analytics: " prefix
    // (it clears the log).
    std::vector<std::string> take_events();

    // Device and audio state as the level left it.
    engine::DeviceServices& device();
    void set_network(bool reachable);
    float listener_volume();
    bool audio_paused();
    std::vector<std::string> opened_links();
    // Whether the ambulance takes the player's on-screen controls.
    bool ambulance_controls_on(const std::string& name = "AMBULANCE 06");

    // A fresh engine; `edit` may change its set-up first.
    void make_engine(const std::function<void(app::EngineSetup&)>& edit = {});

private:
    std::filesystem::path write_scene(const std::function<void(nlohmann::json&)>& edit);

    std::filesystem::path content_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace level_test
