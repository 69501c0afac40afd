/*
 * Places cameras in a small scene, runs frames and reads back transforms and enabled flags. The
 * first two tests cover the chase camera alone, following a target and staying in front of an
 * obstacle. The last covers the manager, which switches between that chase camera, three fixed
 * cameras on the vehicle and an orbit camera. Object references are set before the first frame.
 */
#include "platform/vehicle/camera_manager.h"
#include "platform/vehicle/chase_camera.h"
#include "tests/platform/vehicle/vehicle_fixture.h"

namespace vehicle_test {
namespace {

using Cameras = VehicleTest;

TEST_F(Cameras, ChaseCameraSitsBehindAndAboveTheTarget) {
    auto& target = engine.create_object("Heli");
    target.transform().set_position({10, 3, 10});
    auto& cam_obj = engine.create_object("Camera");
    auto& cam = cam_obj.add_component<ChaseCamera>();
    cam.target.reset(&target);
    cam.distance = 16;
    cam.height = 8;
    engine.frame(1.0 / 60);
    const glm::vec3 p = cam_obj.transform().position();
    // The unrotated target faces +z, so behind it is z = 10 - 16 = -6 and above it y = 3 + 8 = 11.
    // The very first frame must land there, with no easing in from the origin.
    EXPECT_NEAR(p.x, 10, 1e-3f);
    EXPECT_NEAR(p.y, 3 + 8, 1e-3f);
    EXPECT_NEAR(p.z, 10 - 16, 1e-3f);
    EXPECT_GT(cam_obj.transform().forward().z, 0.5f);  // looking at it

    // The target turns right a quarter: the camera swings round behind it, smoothly.
    target.transform().set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    engine.frame(1.0 / 60);
    EXPECT_LT(cam_obj.transform().position().x, 0.0f + 10);
    EXPECT_GT(cam_obj.transform().position().z, -7.0f);  // not there yet
    for (int i = 0; i < 300; ++i) engine.frame(1.0 / 60);
    // Facing +x now, the target has its back toward -x: the camera settles at x = -6, level with
    // it in z.
    EXPECT_NEAR(cam_obj.transform().position().x, 10 - 16, 0.05f);
    EXPECT_NEAR(cam_obj.transform().position().z, 10, 0.05f);
}

TEST_F(Cameras, ChaseCameraComesInFrontOfAWall) {
    auto& target = engine.create_object("Car");
    target.transform().set_position({0, 1, 0});
    target.add_component<BoxCollider>().size = {2, 1.5f, 5};  // its own body never counts
    auto& wall = engine.create_object("Wall");
    wall.transform().set_position({0, 5, -6});
    wall.add_component<BoxCollider>().size = {20, 10, 1};
    auto& cam_obj = engine.create_object("Camera");
    auto& cam = cam_obj.add_component<ChaseCamera>();
    cam.target.reset(&target);
    cam.distance = 10;
    cam.height = 2;
    engine.frame(1.0 / 60);
    // The wall is 1 thick around z = -6, so its near face is at -5.5. Unobstructed, the camera
    // would be at z = -10, beyond it.
    EXPECT_GT(cam_obj.transform().position().z, -5.5f);
    EXPECT_LT(cam_obj.transform().position().z, 0.0f);
}

TEST_F(Cameras, ManagerCyclesModesAndModeZeroIsTheDetachedChaseCamera) {
    auto& vehicle = engine.create_object("AMBULANCE 06");
    auto& rig = engine.create_object("Rig");
    auto& chase_obj = engine.create_object("MainCamera", &rig);
    auto& chase = chase_obj.add_component<ChaseCamera>();
    auto& orbit_obj = engine.create_object("OrbitCam");
    auto& orbit = orbit_obj.add_component<OrbitCamera>();
    auto& manager_obj = engine.create_object("CameraManager");
    auto& m = manager_obj.add_component<CameraManager>();
    m.chase_camera.reset(&chase);
    m.orbit_camera.reset(&orbit);
    // Slots 1 to 3 get the fixed cameras. Slots 0 and 4 stay empty, because those modes show in
    // the chase and orbit components' enabled flags.
    m.cameras.resize(5);
    for (int i = 1; i <= 3; ++i) {
        auto& c = engine.create_object("Cam" + std::to_string(i), &vehicle);
        m.cameras[std::size_t(i)].reset(&c);
    }
    engine.frame(1.0 / 60);

    m.mode = 2;
    m.change_camera();  // no vehicle target: nothing at all
    EXPECT_EQ(m.mode, 2);
    EXPECT_EQ(chase_obj.transform().parent(), &rig.transform());

    m.target.reset(&vehicle);
    // Starting from 2, this goes through the wrap from 4 to 0 and on past the starting mode, so
    // every switch in the cycle is made once and 2 to 3 twice.
    const int expected[] = {3, 4, 0, 1, 2, 3};
    for (int want : expected) {
        m.change_camera();
        EXPECT_EQ(m.mode, want);
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(m.cameras[std::size_t(i)]->active_self(), i == want) << "mode " << want;
        EXPECT_EQ(orbit.enabled(), want == 4);
        EXPECT_EQ(chase.enabled(), want == 0);
        if (want == 0) {
            EXPECT_EQ(chase_obj.transform().parent(), nullptr);
        }
    }
    // As the helicopter hand-over does: counter to 4, then change: the chase camera.
    m.mode = 4;
    m.change_camera();
    EXPECT_EQ(m.mode, 0);
    EXPECT_TRUE(chase.enabled());
    EXPECT_FALSE(orbit.enabled());
}

}  // namespace
}  // namespace vehicle_test
