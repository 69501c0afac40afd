#include "platform/vehicle/raycast_vehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"

namespace vehicle_test {
namespace {

using namespace engine::physics;
using namespace platform::vehicle;

// A car of world W's make on a ground box of this width.
struct Car {
    engine::Engine engine;
    PhysicsModule& physics = engine.add_module<PhysicsModule>();
    engine::SceneObject* chassis = nullptr;
    std::unique_ptr<RaycastVehicle> vehicle;
    explicit Car(float width) {
        auto& ground = engine.create_object("Ground");
        ground.transform().set_position({0, -0.5f, 0});
        ground.add_component<BoxCollider>().size = {width, 1, width};
        chassis = &engine.create_object("Car");
        chassis->transform().set_position({15, 1.5f, -15});
        chassis->add_component<BoxCollider>().size = {2, 1.5f, 5};
        auto& body = chassis->add_component<Rigidbody>();
        body.mass = 1200;
        body.can_sleep = false;
        physics.ensure_built();
        const std::vector<WheelSetup> wheels = {{{0.9f, -0.5f, 1.7f}, true},
                                                {{-0.9f, -0.5f, 1.7f}, true},
                                                {{0.9f, -0.5f, -1.7f}, false},
                                                {{-0.9f, -0.5f, -1.7f}, false}};
        vehicle = std::make_unique<RaycastVehicle>(physics, body, wheels, SuspensionTuning{});
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(0.02);
    }
};

// The sea under the levels is a single box thousands of units wide; a wheel
// ray that misses such a box lets the car sink onto its side or its belly.
TEST(WheelRays, CarStandsOnFourWheelsOnGroundOfAnySize) {
    for (float width : {50.0f, 1000.0f, 2400.0f, 4000.0f}) {
        SCOPED_TRACE("ground " + std::to_string(int(width)) + " wide");
        Car car(width);
        ASSERT_EQ(car.vehicle->wheel_count(), 4);
        car.steps(150);
        for (int w = 0; w < 4; ++w) EXPECT_TRUE(car.vehicle->wheel_on_ground(w)) << "wheel " << w;
        EXPECT_GT(car.chassis->transform().up().y, 0.99f);
        // Resting on its springs: the chassis well above the ground it would sink to.
        EXPECT_GT(car.chassis->transform().position().y, 1.0f);
    }
}

// The wheels drawn on a car are placed where Bullet has them; they must go
// with the car as it drives, not stay where it was built.
TEST(WheelRays, WheelsGoWhereTheCarGoes) {
    Car car(400);
    car.steps(50);
    for (int w = 2; w < 4; ++w) car.vehicle->set_engine_force(w, 4000);
    car.steps(150);
    const glm::vec3 at = car.chassis->transform().position();
    ASSERT_GT(glm::length(at - glm::vec3(15, at.y, -15)), 5.0f) << "the car did not drive";
    for (int w = 0; w < 4; ++w) {
        const glm::vec3 local = car.chassis->transform().inverse_transform_point(car.vehicle->wheel_position(w));
        EXPECT_NEAR(std::abs(local.x), 0.9f, 0.05f) << "wheel " << w;
        EXPECT_NEAR(std::abs(local.z), 1.7f, 0.05f) << "wheel " << w;
        EXPECT_LT(std::abs(local.y), 1.5f) << "wheel " << w;
    }
}

TEST(WheelRays, ABrokenDrivingInputIsDroppedAndNamedOnce) {
    Car car(100);
    car.steps(50);
    engine::clear_log();
    for (int i = 0; i < 3; ++i) {
        car.vehicle->set_steering(0, std::nanf(""));
        car.vehicle->set_engine_force(2, INFINITY);
        car.vehicle->set_brake(1, -INFINITY);
        car.steps(1);
    }
    int said = 0;
    for (const auto& line : engine::log_lines())
        said +=
            line.text == "physics: \"Car\" was given a steering, engine or brake value that is not a number; ignored";
    EXPECT_EQ(said, 1);
    EXPECT_EQ(car.vehicle->steering(0), 0.0f);
    EXPECT_EQ(car.vehicle->engine_force(2), 0.0f);
    car.steps(20);
    const glm::vec3 p = car.chassis->transform().position();
    EXPECT_TRUE(std::isfinite(p.x + p.y + p.z));
    for (int w = 0; w < 4; ++w) EXPECT_TRUE(car.vehicle->wheel_on_ground(w));
}

}  // namespace
}  // namespace vehicle_test
