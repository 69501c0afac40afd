#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/level/GamePlayUI.h"
#include "game/rewind/RewindObjectsTimeKeeper.h"

namespace rewind_test {

// A movable body in the test level: it drives straight along +z at `speed`
// in its own lane, so every recorded frame has its own position.
struct Mover {
    std::string name;
    float lane_x = 0;
    float speed = 5;
    bool keeper = true;
    std::string tag = "Player";
    float spin = 0;  // turn rate about up, radians per second
};

// A small level built on the real level UI prefab: the controller on
// "Canvas", the rewind button wired to the first mover's keeper, movers with
// keepers, and a "Crate" as the second rewind body.
class RewindFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Engine& eng() { return *engine_; }
    // Loads the level; `crash_volume_z` >= 0 adds a crash volume across the lanes there.
    void load(const std::vector<Mover>& movers, float crash_volume_z = -1);
    void frames(int n, double dt = 1.0 / 60);

    game::GamePlayUI& level();
    engine::ui::Slider& slider();
    engine::SceneObject& object(const std::string& path);
    game::RewindObjectsTimeKeeper& keeper(const std::string& name);
    engine::physics::Rigidbody& body(const std::string& name);
    bool shown(const std::string& path);
    float time_scale() { return eng().time_scale(); }
    int count_log(const std::string& line);

    // The player's vehicle hits something: what a crash volume does in the physics phase.
    void crash();
    // Presses the on-screen rewind button as the player would.
    void press_rewind();
    // Runs frames until the playback is over; returns how many it took and
    // the slider value after the last frame that was still playing.
    int play_back(float* last_slider = nullptr, int limit = 120);

    // The frame a keeper should show for an index, by the record rules.
    static glm::vec3 expected_frame(const game::RewindObjectsTimeKeeper& k, int index);
    static glm::vec3 expected_angles(const game::RewindObjectsTimeKeeper& k, int index);

private:
    std::filesystem::path content_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace rewind_test
