// Every level's bays follow the order its mission states: an ambulance parked
// in a final bay, at a first-aid post or at the helicopter straight from the
// start (no patient aboard, no stop at the post) clears nothing, is sent
// nowhere and hands nobody over.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs_store.h"
#include "game/ambulance/finalParkingCode.h"
#include "game/level/GamePlayUI.h"
#include "tests/reliability/game_run.h"

namespace {

bool is_final(const game::finalParkingCode& b) { return !b.isNextHospital && !b.isHeli && !b.iamheli; }
bool is_post(const game::finalParkingCode& b) { return b.isNextHospital && !b.isHeli; }
bool is_transfer(const game::finalParkingCode& b) { return b.iamheli && !b.isNextHospital && !b.isHeli; }

class BayFirst : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { engine::set_log_echo(false); }
    void TearDown() override { engine::set_log_echo(true); }
};

TEST_P(BayFirst, ParkingInABayBeforeItsLegDoesNothing) {
    const std::string scene = GetParam();
    reliability::TempDataDir data;
    std::string error;
    auto e = reliability::make_game(data.path(), error);
    ASSERT_TRUE(e) << error;
    ASSERT_TRUE(reliability::enter_scene(*e, scene, error)) << error;
    for (int i = 0; i < 120; ++i) e->frame(1.0 / 60);

    std::vector<game::finalParkingCode*> bays;
    for (auto* b : e->all<game::finalParkingCode>())
        if ((is_final(*b) || is_post(*b) || is_transfer(*b)) && b->ambualce && b->ambualce->active_in_hierarchy())
            bays.push_back(b);
    ASSERT_FALSE(bays.empty()) << "no final bay or post for the ambulance the player starts in";

    const int index = reliability::build_index(scene);
    const std::string clear_key = std::to_string(index - 1);
    for (auto* bay : bays) {
        SCOPED_TRACE(bay->object().path());
        auto& car = *bay->ambualce;
        // Into the bay at rest, as a player driving straight there would stop.
        car.transform().set_position(bay->transform().position() + glm::vec3(0, 0.6f, 0));
        car.transform().set_rotation(bay->transform().rotation());
        if (auto* rb = car.get_component<engine::physics::Rigidbody>()) {
            rb->set_velocity(glm::vec3(0));
            rb->set_angular_velocity(glm::vec3(0));
        }
        e->reset_interpolation();
        for (int i = 0; i < 6 * 60; ++i) e->frame(1.0 / 60);
        EXPECT_TRUE(bay->timerBool) << "the ambulance never stood in the bay";
        EXPECT_FALSE(e->find_any("Canvas/CompletePanel")->active_self());
        EXPECT_NE(e->module<engine::PrefsStore>()->get_int(clear_key), 1);
        EXPECT_FALSE(engine::log_contains("clear_")) << "a clear event was logged";
        if (is_post(*bay)) {
            EXPECT_FALSE(bay->nextDestination->active_self()) << "the post sent the player on";
        }
        if (is_transfer(*bay)) {
            EXPECT_TRUE(car.active_self()) << "the patient was handed to the helicopter before being picked up";
            EXPECT_FALSE(bay->timer2Bool);
        }
        EXPECT_FALSE(car.get_component<engine::physics::Rigidbody>()->is_kinematic) << "held in the bay for good";
        // Out again, as the player would drive on to where the mission sends them.
        car.transform().set_position(bay->transform().position() + glm::vec3(0, 0.6f, 40));
        for (int i = 0; i < 30; ++i) e->frame(1.0 / 60);
    }
}

// Levels with a bay (final, first-aid post or hand-over to the helicopter)
// for the ambulance the player starts in (island clinics wait for the second ambulance, which the player
// cannot drive before the hand-over).
std::vector<std::string> ambulance_levels() {
    std::vector<std::string> out;
    for (auto& s : reliability::level_list()) {
        std::ifstream in(reliability::content_dir() / "scenes" / (s + ".json"));
        const auto scene = nlohmann::json::parse(in, nullptr, false);
        if (scene.is_discarded()) continue;
        bool has = false;
        for (auto& o : scene.value("objects", nlohmann::json::array()))
            for (auto& c : o.value("components", nlohmann::json::array())) {
                if (c.value("type", "") != "finalParkingCode") continue;
                const auto f = c.value("fields", nlohmann::json::object());
                if (f.value("ambualce", "AMBULANCE 06") == "AMBULANCE 06") has = true;
            }
        if (has) out.push_back(s);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, BayFirst, ::testing::ValuesIn(ambulance_levels()), reliability::param_name);

}  // namespace
