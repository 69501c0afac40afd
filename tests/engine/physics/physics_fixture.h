/*
 * A shared base for physics tests: a component that logs contact callbacks as text, and a fixture
 * that owns an engine with the physics module and builds simple bodies in it. A test creates
 * objects, attaches a Recorder, advances time through tick, then compares the log with expected
 * strings.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"

namespace physics_test {

using engine::SceneObject;
using namespace engine::physics;

// Writes every trigger and collision callback it gets as "kind:other".
struct Recorder : engine::Component {
    std::vector<std::string> events;
    // Filled in step with events: entry i describes events[i] until a test clears just one of the
    // two.
    std::vector<engine::Collision> last;
    void note(const char* kind, const engine::Collision& c) {
        // Gives three parts, such as trigger_enter:Runner:Player. A null other is written as ? in
        // place of the name.
        events.push_back(std::string(kind) + ":" + (c.other ? c.other->name() : "?") + ":" + c.tag());
        last.push_back(c);
    }
    void on_trigger_enter(const engine::Collision& c) override { note("trigger_enter", c); }
    void on_trigger_stay(const engine::Collision& c) override { note("trigger_stay", c); }
    void on_trigger_exit(const engine::Collision& c) override { note("trigger_exit", c); }
    void on_collision_enter(const engine::Collision& c) override { note("enter", c); }
    void on_collision_stay(const engine::Collision& c) override { note("stay", c); }
    void on_collision_exit(const engine::Collision& c) override { note("exit", c); }
    // The events without consecutive repeats of a stay: the story of a contact.
    std::vector<std::string> story() const {
        // Equal neighbours collapse, so enter, stay, stay, exit becomes enter, stay, exit. Stays
        // from two objects that alternate are all kept.
        std::vector<std::string> out;
        for (auto& e : events)
            if (out.empty() || out.back() != e) out.push_back(e);
        return out;
    }
    int count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
};

class PhysicsTest : public ::testing::Test {
protected:
    engine::Engine engine;
    // Must stay declared after engine: members are initialised in declaration order, and this
    // initialiser calls into it.
    PhysicsModule& physics = engine.add_module<PhysicsModule>();

    // One frame of exactly one physics tick.
    void tick(int n = 1) {
        // Time steps are in seconds, so tick(50) is one second.
        for (int i = 0; i < n; ++i) engine.frame(0.02);
    }
    // With a parent, pos is relative to it; without one it is a world position.
    SceneObject& object(const std::string& name, glm::vec3 pos, SceneObject* parent = nullptr) {
        auto& o = engine.create_object(name, parent);
        if (parent)
            o.transform().set_local_position(pos);
        else
            o.transform().set_position(pos);
        return o;
    }
    SceneObject& static_box(const std::string& name, glm::vec3 pos, glm::vec3 size) {
        auto& o = object(name, pos);
        o.add_component<BoxCollider>().size = size;
        return o;
    }
    // One unit thick and centred at -0.5, so its top is at y = 0 and a unit box rests with its
    // centre at 0.5.
    SceneObject& ground() { return static_box("Ground", {0, -0.5f, 0}, {100, 1, 100}); }
    Rigidbody& dynamic_box(SceneObject& o, glm::vec3 size = glm::vec3(1), float mass = 1) {
        o.add_component<BoxCollider>().size = size;
        auto& rb = o.add_component<Rigidbody>();
        rb.mass = mass;
        return rb;
    }
};

}  // namespace physics_test
