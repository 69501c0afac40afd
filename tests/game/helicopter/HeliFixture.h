#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/slider.h"
#include "game/helicopter/HelicopterController.h"

namespace heli_test {

// A fresh headless engine with every module the helicopter touches. Scenes
// come from the circuit fixture (optionally edited) or are built in code.
class HeliFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Engine& eng() { return *engine_; }
    engine::input::InputModule& input() { return *eng().module<engine::input::InputModule>(); }
    engine::PrefsStore& prefs() { return *eng().module<engine::PrefsStore>(); }

    // Loads the circuit as the scene at this build index and runs one frame
    // with no time passing.
    void load(int build_index, const std::function<void(nlohmann::json&)>& edit = {});
    void frames(int n, double dt = 1.0 / 60);
    // Runs whole physics steps (one per frame of exactly one step).
    void steps(int n);
    float step() const { return engine_->time().fixed_step; }

    engine::SceneObject& obj(const std::string& path);
    bool shown(const std::string& path) { return obj(path).active_self(); }
    game::HelicopterController& heli();
    engine::physics::Rigidbody& body();
    engine::ui::Slider& throttle();
    // Yaw of the helicopter in degrees, 0 along +z, positive to the right.
    float yaw();

private:
    std::filesystem::path content_;
    std::unique_ptr<engine::Engine> engine_;
};

// The circuit's object with this name in a scene document.
nlohmann::json& entry(nlohmann::json& scene, const std::string& name_or_prefab);

}  // namespace heli_test
