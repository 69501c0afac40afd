// The ambulance driven headless through the fixture level: the pickup on
// the way, then the final bay at the hospital.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "game/ambulance/AmbulanceLights.h"
#include "game/ambulance/finalParkingCode.h"
#include "game/ambulance/patientIN.h"
#include "game/level/GamePlayUI.h"
#include "platform/vehicle/camera_manager.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/game/ambulance/AmbulanceFixture.h"

namespace amb_test {
namespace {

using platform::vehicle::PlayerControls;
using platform::vehicle::VehicleController;

// Loads the fixture level and drives the car by overriding its controls. The car is given the
// address of the controls member; TearDown destroys the engine before the fixture's members go, so
// the address outlives its user. The car and rb pointers are null until load has run, so each test
// calls it before driving.
class Drive : public AmbulanceTest {
protected:
    VehicleController* car = nullptr;
    engine::physics::Rigidbody* rb = nullptr;
    PlayerControls controls;

    void load(int build_index) {
        const auto file = std::filesystem::path(VELMORA_SOURCE_DIR) / "tests/fixtures/ambulance/pickup_drive.json";
        // The scene file is the same for each index; only the index and name change, and the bay
        // behaves differently for 4 and 8.
        auto errors = eng().scenes().load_file_now(file, build_index, build_names().at(std::size_t(build_index)));
        for (auto& e : errors) ADD_FAILURE() << e.text();
        ASSERT_TRUE(errors.empty());
        auto* a = eng().find_any("AMBULANCE 06");
        car = a->get_component<VehicleController>();
        rb = a->get_component<engine::physics::Rigidbody>();
        car->set_controls_override(&controls);
        // A frame of zero length lets the components start without moving the car.
        frames(1, 0);
    }
    engine::SceneObject& at(const std::string& path) {
        auto* o = eng().find_any(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    game::patientIN& pickup() { return *at("PickupSite").get_component<game::patientIN>(); }
    game::GamePlayUI& level() { return *at("Canvas").get_component<game::GamePlayUI>(); }
    float z() { return at("AMBULANCE 06").transform().position().z; }
    // Drives on until `done` holds, then brakes; false when it never did.
    template <class F>
    bool drive_until(F done, int limit = 60 * 40) {
        // Full throttle with all else released. The brake goes on afterwards even if the default
        // limit of 2400 frames, or 40 seconds, ran out.
        controls = {};
        controls.accelerator_pedal = 1;
        car->set_controls_override(&controls);
        const int k = frames_until(done, limit);
        controls = {};
        controls.brake_pedal = 1;
        car->set_controls_override(&controls);
        // frames_until counts from 1 and gives -1 on a timeout, so a positive count means success.
        return k > 0;
    }
};

TEST_F(Drive, PickupOnTheWayThenTheFinalBay) {
    load(8);
    EXPECT_FALSE(at("Canvas/AmbulanceControls/Gear_btns").active_self());  // automatic gears by default

    ASSERT_TRUE(drive_until([&] { return pickup().withinAreaBool; }));
    EXPECT_EQ(pickup().parkingValue, 1);
    EXPECT_TRUE(at("PickupSite/ParkingSign").active_self());
    const float entered_at = z();

    // Frozen where it stands, and kept in the zone until the patient is aboard.
    const int frozen = frames_until([&] { return rb->is_kinematic; });
    // Half a second after the car entered the zone, with two frames of slack.
    EXPECT_NEAR(frozen, 30, 2);
    const float stopped_at = z();
    EXPECT_GT(stopped_at, entered_at);
    // Counted from the freeze, so about a second and a half.
    EXPECT_NEAR(frames_until([&] { return at("PickupSite/Campechay").active_self(); }), 91, 2);
    EXPECT_FALSE(at("Camera").active_self());
    EXPECT_TRUE(at("AMBULANCE 06/Chassis/LeftDoor").get_component<engine::anim::Animator>()->get_bool("LDO"));
    frames_until([&] { return at("PickupSite/Cam2").active_self(); });
    frames_until([&] { return at("PickupSite/Camera1").active_self(); });
    EXPECT_TRUE(at("PickupSite/Strecher").active_self());
    EXPECT_FALSE(at("PickupSite/Patient").active_self());
    // The freeze holds through the shots: nothing left or re-entered the zone.
    EXPECT_EQ(pickup().parkingValue, 1);
    EXPECT_NEAR(z(), stopped_at, 0.01);

    // These 300 frames, five seconds, run from the moment Camera1 comes on, where the last wait
    // ended.
    EXPECT_NEAR(frames_until([&] { return !rb->is_kinematic; }), 300, 2);
    EXPECT_TRUE(at("Camera").active_self());
    EXPECT_TRUE(at("ToHospital").active_self());
    EXPECT_TRUE(at("Destination").active_self());
    frames_until([&] { return !at("PickupSite").active_self(); });

    auto& bay = *at("HospitalBay").get_component<game::finalParkingCode>();
    ASSERT_TRUE(drive_until([&] { return bay.timerBool; }));
    EXPECT_TRUE(at("HospitalBay/ParkingSign").active_self());
    EXPECT_FALSE(at("HospitalBay/Arrow").active_self());
    // Reaching the bay starts a wait of about two seconds; only then is the level complete.
    EXPECT_FALSE(level().compOnce);
    const int done = frames_until([&] { return level().compOnce; });
    EXPECT_NEAR(done, 121, 2);
    EXPECT_TRUE(rb->is_kinematic);
    EXPECT_TRUE(at("Canvas/CompletePanel").active_self());
    // A callback that throws leaves only an error line in the log, so those lines are turned into
    // test failures at the end.
    for (auto& e : errors()) ADD_FAILURE() << e;
}

TEST_F(Drive, EarlySceneBayCompletesWhenTheAmbulanceReachesIt) {
    load(4);
    auto& bay = *at("HospitalBay").get_component<game::finalParkingCode>();
    // For this index timerBool is set from the start, so it cannot signal arrival as it does for
    // index 8; Level3Ok does that here.
    EXPECT_TRUE(bay.timerBool);
    // Half a second standing at the start must not complete the level.
    frames(30);
    EXPECT_FALSE(level().compOnce);
    // Past the pickup without stopping for long: its freeze is the pickup's business.
    pickup().object().set_active(false);
    ASSERT_TRUE(drive_until([&] { return bay.Level3Ok; }));
    // The level may take one more frame to react once Level3Ok is seen.
    frames(1);
    EXPECT_TRUE(level().compOnce);
}

TEST_F(Drive, GearLeverAndCameraButtonThroughTheHud) {
    // Saved before loading because the HUD chooses its gear layout as it starts.
    set_pref("allowgears", 1);
    load(8);
    EXPECT_TRUE(at("Canvas/AmbulanceControls/Gear_btns").active_self());
    EXPECT_FALSE(at("Canvas/AmbulanceControls/Brake").get_component<engine::ui::Image>()->enabled());
    auto& lights = *at("Canvas/lights").get_component<game::AmbulanceLights>();
    lights.gear();
    // A drive_selector of 1 is reverse, as the lamps and the lever's KnobR confirm a second later.
    EXPECT_EQ(car->drive_selector, 1);
    // Reversing lights the reverse lamps after a moment.
    seconds(1);
    EXPECT_TRUE(at("AMBULANCE 06/Chassis/ReverseLight L").active_self());
    EXPECT_TRUE(at("Canvas/AmbulanceControls/Gear_btns/Lever/KnobR").active_self());

    auto* manager = at("Camera").get_component<platform::vehicle::CameraManager>();
    ASSERT_NE(manager, nullptr);
    manager->change_camera();
    EXPECT_EQ(manager->mode, 1);
    EXPECT_TRUE(at("AMBULANCE 06/Cameras/Driver").active_self());
    for (auto& e : errors()) ADD_FAILURE() << e;
}

}  // namespace
}  // namespace amb_test
