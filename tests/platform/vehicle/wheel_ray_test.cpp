#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "platform/vehicle/raycast_vehicle.h"

namespace vehicle_test {
namespace {

using namespace engine::physics;
using namespace platform::vehicle;

// The sea under the levels is a single box thousands of units wide; a wheel
// ray that misses such a box lets the car sink onto its side or its belly.
TEST(WheelRays, CarStandsOnFourWheelsOnGroundOfAnySize) {
    for (float width : {50.0f, 1000.0f, 2400.0f, 4000.0f}) {
        SCOPED_TRACE("ground " + std::to_string(int(width)) + " wide");
        engine::Engine engine;
        auto& physics = engine.add_module<PhysicsModule>();
        auto& ground = engine.create_object("Ground");
        ground.transform().set_position({0, -0.5f, 0});
        ground.add_component<BoxCollider>().size = {width, 1, width};

        auto& car = engine.create_object("Car");
        car.transform().set_position({15, 1.5f, -15});
        car.add_component<BoxCollider>().size = {2, 1.5f, 5};
        auto& body = car.add_component<Rigidbody>();
        body.mass = 1200;
        body.can_sleep = false;
        physics.ensure_built();
        std::vector<WheelSetup> wheels = {{{0.9f, -0.5f, 1.7f}, true},
                                          {{-0.9f, -0.5f, 1.7f}, true},
                                          {{0.9f, -0.5f, -1.7f}, false},
                                          {{-0.9f, -0.5f, -1.7f}, false}};
        RaycastVehicle vehicle(physics, body, wheels, SuspensionTuning{});
        ASSERT_EQ(vehicle.wheel_count(), 4);
        for (int i = 0; i < 150; ++i) engine.frame(0.02);

        for (int w = 0; w < 4; ++w) EXPECT_TRUE(vehicle.wheel_on_ground(w)) << "wheel " << w;
        EXPECT_GT(car.transform().up().y, 0.99f);
        // Resting on its springs: the chassis well above the ground it would sink to.
        EXPECT_GT(car.transform().position().y, 1.0f);
    }
}

}  // namespace
}  // namespace vehicle_test
