/*
 * Sets the helicopter against colliders and checks what a strike does: a first hit on a building
 * or water swaps the model for a wreck, hands the camera over and fails the level after a delay.
 * The tests teleport the model, step the physics so contacts arise, then count wrecks and
 * vibrations. The camera shake is also tried alone on an object of its own.
 */
#include "engine/audio/audio_source.h"
#include "engine/device/device_services.h"
#include "engine/physics/collider.h"
#include "game/helicopter/CameraShake.h"
#include "game/helicopter/heliwingsCollider.h"
#include "platform/vehicle/chase_camera.h"
#include "tests/game/helicopter/HeliFixture.h"

namespace heli_test {
namespace {

// The tower of the circuit stands at (-60, 0..40, 60), 12 wide.
const glm::vec3 kRotorInTower{-50, 15, 60};
const glm::vec3 kClear{0, 15, -60};

class Crash : public HeliFixture {
protected:
    void SetUp() override {
        HeliFixture::SetUp();
        load(6);
    }
    void put_heli(glm::vec3 p) {
        obj("HelicopterModel").transform().set_position(p);
        steps(1);
    }
    int wrecks() {
        int n = 0;
        for (auto* r : eng().roots())
            if (r->name() == "HeliWreck" && !r->destroyed()) ++n;
        return n;
    }
    // A running total, so a test that loads more than once compares it with a value taken before
    // the strike.
    int vibrations() { return eng().module<engine::DeviceServices>()->vibration_count(); }
    // Null when no root has the name; the caller asserts a wreck count of one before it
    // dereferences the result.
    engine::SceneObject* wreck() {
        for (auto* r : eng().roots())
            if (r->name() == "HeliWreck") return r;
        return nullptr;
    }
};

TEST_F(Crash, ContactWithAnythingButBuildingsOrWaterDoesNothing) {
    prefs().set_int("vib", 1);
    auto& wall = eng().create_object("Wall");
    wall.set_tag("Untagged");
    // The wall is 4 wide, so its face is at x 22, 4 units from the helicopter at 26. The rotor
    // strikes the tower from the same gap (-50 against a face at -54), which leaves the tag to
    // make the difference.
    wall.transform().set_position({20, 15, -60});
    wall.add_component<engine::physics::BoxCollider>().size = {4, 30, 4};
    put_heli({26, 15, -60});
    steps(5);
    EXPECT_EQ(wrecks(), 0);
    EXPECT_EQ(vibrations(), 0);
    EXPECT_TRUE(shown("HelicopterModel"));
    EXPECT_EQ(prefs().get_int("DHO"), 0);
}

TEST_F(Crash, FirstStrikeSwapsTheHelicopterForAWreckAndTheLevelFailsTwoSecondsLater) {
    struct Case {
        int vib;
        int vibrations;
        const char* tag;
    };
    for (Case c : {Case{1, 1, "Buildings"}, Case{0, 0, "Water"}}) {
        SCOPED_TRACE(c.tag);
        // A fresh level for each tag; the wreck and the hidden helicopter of the pass before would
        // spoil the counts.
        load(6);
        prefs().set_int("vib", c.vib);
        obj("Tower").set_tag(c.tag);
        const int before = vibrations();
        put_heli(kRotorInTower);
        steps(1);
        ASSERT_EQ(wrecks(), 1);
        EXPECT_EQ(vibrations() - before, c.vibrations);
        EXPECT_FALSE(shown("HelicopterModel"));
        EXPECT_EQ(prefs().get_int("DHO"), 1);
        EXPECT_FALSE(shown("Sounds"));

        engine::SceneObject& w = *wreck();
        EXPECT_TRUE(w.active_in_hierarchy());
        EXPECT_NEAR(glm::distance(w.transform().position(), kRotorInTower), 0.0f, 0.5f);
        auto& camera = obj("Camera");
        // The camera now rides on the wreck as its child, which is why the chase script must be
        // off: it would go on moving the camera itself.
        EXPECT_EQ(camera.transform().parent_object(), &w);
        auto* chase = camera.get_component<platform::vehicle::ChaseCamera>();
        EXPECT_FALSE(chase->enabled());
        EXPECT_EQ(chase->target.get(), &w);
        EXPECT_GT(camera.get_component<game::CameraShake>()->shake, 0.9f);
        auto* boom = w.get_component<engine::audio::AudioSource>();
        ASSERT_NE(boom, nullptr);
        EXPECT_TRUE(boom->is_playing());

        frames(110);  // ~1.85 s
        EXPECT_FALSE(shown("Canvas/GameOverPanel"));
        // 125 frames in all, about 2.08 s, so the two checks lie on either side of the two
        // seconds.
        frames(15);
        EXPECT_TRUE(shown("Canvas/GameOverPanel"));
    }
}

TEST_F(Crash, SecondStrikeOnlyVibrates) {
    prefs().set_int("vib", 1);
    put_heli(kRotorInTower);
    steps(1);
    ASSERT_EQ(wrecks(), 1);
    // The helicopter back in play (as a rewind would) and into the tower again.
    obj("HelicopterModel").set_active(true);
    // Two steps well away from the tower end the old contact, so that the next placement counts as
    // a new strike.
    put_heli(kClear);
    steps(2);
    put_heli(kRotorInTower);
    steps(2);
    EXPECT_EQ(wrecks(), 1);
    EXPECT_EQ(vibrations(), 2);
    EXPECT_TRUE(shown("HelicopterModel"));
}

TEST_F(Crash, ShakeRunsForItsTimeOnScaledTimeAndLeavesTheCameraWhereItEnds) {
    auto& cam = eng().create_object("ShakyCam");
    cam.transform().set_local_position({1, 2, 3});
    auto& shake = cam.add_component<game::CameraShake>();
    shake.shake = 1;
    // Shake falls by about 1 a second: half a second leaves more than 0.4, and 62 frames in all
    // bring it to exactly 0.
    frames(30);
    EXPECT_GT(shake.shake, 0.4f);
    EXPECT_GT(glm::distance(cam.transform().local_position(), glm::vec3(1, 2, 3)), 1e-3f);
    frames(32);
    EXPECT_EQ(shake.shake, 0.0f);
    const glm::vec3 rest = cam.transform().local_position();
    frames(10);
    EXPECT_EQ(cam.transform().local_position(), rest);

    shake.shake = 1;
    // With scaled time stopped the countdown must not move at all, hence the exact comparison
    // after 120 frames.
    eng().set_time_scale(0);
    frames(120);
    EXPECT_EQ(shake.shake, 1.0f);
}

}  // namespace
}  // namespace heli_test
