/*
 * Gives vehicle tests a world of one flat ground box and a car that tests build and drive by
 * stepping the engine. SetUp lays the ground before each test. The test then calls make_car, sets
 * fields of controls and advances time with frames or seconds. Those two and pos() dereference
 * pointers that stay null until make_car has run.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs_store.h"
#include "platform/vehicle/vehicle_controller.h"

namespace vehicle_test {

using engine::SceneObject;
using namespace engine::physics;
using namespace platform::vehicle;

class VehicleTest : public ::testing::Test {
protected:
    // Must stay the first member: the references below are initialised in declaration order by
    // adding modules to it.
    engine::Engine engine;
    PhysicsModule& physics = engine.add_module<PhysicsModule>();
    engine::PrefsStore& prefs = engine.add_module<engine::PrefsStore>();
    SceneObject* car = nullptr;
    VehicleController* controller = nullptr;
    PlayerControls controls;

    void SetUp() override {
        auto& ground = engine.create_object("Ground");
        ground.transform().set_position({0, -0.5f, 0});
        auto& g = ground.add_component<BoxCollider>();
        g.size = {600, 1, 600};
        g.friction = 1;
    }

    // A second call leaves the first car in the world but repoints car and controller to the new
    // one.
    VehicleController& make_car(glm::vec3 at = {0, 1.2f, 0}) {
        car = &engine.create_object("AMBULANCE 06");
        car->set_tag("Player");
        car->transform().set_position(at);
        auto& box = car->add_component<BoxCollider>();
        box.size = {2, 1.5f, 5};
        auto& rb = car->add_component<Rigidbody>();
        rb.mass = 1200;
        rb.center_of_mass = {0, -0.4f, 0};
        controller = &car->add_component<VehicleController>();
        controller->set_controls_override(&controls);
        return *controller;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            controller->set_controls_override(&controls);
            engine.frame(1.0 / 60);
        }
    }
    // The fraction of a frame is dropped: 0.51 s gives 30 frames.
    void seconds(float s) { frames(int(s * 60)); }
    glm::vec3 pos() const { return car->transform().position(); }
};

}  // namespace vehicle_test
