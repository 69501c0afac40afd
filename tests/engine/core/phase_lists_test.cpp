/*
 * Checks that a frame visits just the components whose class overrides a per-frame callback, and
 * that destroying or creating objects inside an update leaves the walk intact. Counter updates are
 * totalled in a global while Killer and Spawner change the scene.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {

int g_updates = 0;
struct Counter : engine::Component {
    void update() override { ++g_updates; }
};
// Overrides nothing per frame: never visited, but still a live component.
struct Quiet : engine::Component {};
struct Killer : engine::Component {
    engine::SceneObject* victim = nullptr;
    void update() override {
        if (victim) engine().destroy_immediate(*victim);
        // Dangling once the object is destroyed; kept, it would be destroyed again in the second
        // frame.
        victim = nullptr;
    }
};
struct Spawner : engine::Component {
    void update() override {
        if (!done) engine().create_object("Late").add_component<Counter>();
        done = true;
    }
    bool done = false;
};

TEST(PhaseLists, OnlyOverridersAreWalkedAndChangesDuringAWalkAreSafe) {
    g_updates = 0;
    engine::Engine e;
    EXPECT_EQ(engine::Component::overridden_callbacks<Quiet>(), 0);
    EXPECT_EQ(engine::Component::overridden_callbacks<Counter>(), engine::Component::kUpdate);
    // Made before the victim, so its update runs first.
    auto& killer = e.create_object("K").add_component<Killer>();
    auto& victim = e.create_object("V");
    victim.add_component<Counter>();
    victim.add_component<Quiet>();
    killer.victim = &victim;
    e.create_object("S").add_component<Spawner>();
    e.frame(1.0 / 60);  // the victim dies before its turn; the late counter waits
    EXPECT_EQ(g_updates, 0);
    e.frame(1.0 / 60);
    EXPECT_EQ(g_updates, 1);
}

}  // namespace
