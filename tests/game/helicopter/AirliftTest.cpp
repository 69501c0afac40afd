/*
 * Plays the ambulance airlift through: add_airlift puts the mission's objects, triggers and a
 * Carlift component into the scene, and the tests move the helicopter by teleport instead of
 * flying it. The mission is a chain, so order matters: accident view by the clock, landing circle,
 * ambulance trigger, PickAmbulance, drop area, DropAmbulance. Progress is read from which objects
 * are shown and from the body's constraints value, which goes 10, 14, 80.
 */
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/helicopter/Carlift.h"
#include "tests/game/helicopter/HeliFixture.h"

namespace heli_test {
namespace {

using nlohmann::json;

const glm::vec3 kAccident{30, 0, 0};  // under the circuit's landing circle
// The trigger built on this point is a cube of 12 centred 10 higher, so it spans y 4 to 16; the
// test enters it at y 12.
const glm::vec3 kDropArea{-20, 0, 120};
const glm::vec3 kMarker{0, 20, 60};

// Edits the scene's JSON in place. The paths given to Carlift must match the names added here, so
// renaming an object means changing both.
void add_airlift(json& scene, bool offroad) {
    auto& objects = scene["objects"];
    auto plain = [](const std::string& name, bool active) { return json{{"name", name}, {"active", active}}; };
    auto trigger = [](const std::string& name, const std::string& tag, glm::vec3 p, float size) {
        return json{{"name", name},
                    {"tag", tag},
                    {"position", {p.x, p.y, p.z}},
                    {"components",
                     {{{"type", "BoxCollider"}, {"fields", {{"is_trigger", true}, {"size", {size, size, size}}}}}}}};
    };
    objects.push_back({{"name", "Airlift"},
                       {"children",
                        {plain("DamageAmbulance", true),
                         plain("DropPoint", true),
                         plain("Finish", false),
                         plain("AnimationHeli", false),
                         plain("PickButton", false),
                         plain("DropButton", false),
                         plain("PickMsg", false),
                         plain("UpFinger", false),
                         plain("FinishCam", false),
                         plain("PutArea", false),
                         plain("AccidentCam", false),
                         {{"name", "Checkpoints"}, {"children", {trigger("Marker", "checkpoint", kMarker, 6)}}}}}});
    // Centre y 2 and size 3 give a box from y 0.5 to 3.5: the approach at y 8 stays above it, the
    // placement at y 1.5 is inside.
    objects.push_back(trigger("AccidentSite", "heliAccidentview", kAccident + glm::vec3(0, 2, 0), 3));
    objects.push_back(trigger("DropArea", "BackMan", kDropArea + glm::vec3(0, 10, 0), 12));
    auto& heli = entry(scene, "helicopter");
    heli["children"].push_back({{"prefab", "airlift_ambulance"}, {"name", "HangingAmbulance"}, {"active", false}});
    heli["components"].push_back({{"type", "Carlift"},
                                  {"fields",
                                   {{"DamageAmbulance", "Airlift/DamageAmbulance"},
                                    {"ambulancedropoint", "Airlift/DropPoint"},
                                    {"finishpoint", "Airlift/Finish"},
                                    {"AnimationHeli", "Airlift/AnimationHeli"},
                                    {"RealHeli", "HelicopterModel"},
                                    {"circle", "LandingCircle"},
                                    {"childAmbulanc", "HelicopterModel/HangingAmbulance"},
                                    {"Checkpoints", "Airlift/Checkpoints"},
                                    {"PickButton", "Airlift/PickButton"},
                                    {"DropButton", "Airlift/DropButton"},
                                    {"controlbtn", "Canvas/Heli_speedThrotle/FlightButtons"},
                                    {"pickmsg", "Airlift/PickMsg"},
                                    {"upfinger", "Airlift/UpFinger"},
                                    {"FinishlookHeliCam", "Airlift/FinishCam"},
                                    {"ChaseCam", "Camera"},
                                    {"ambulance_PutArea", "Airlift/PutArea"},
                                    {"AccidentCam", "Airlift/AccidentCam"},
                                    {"offroadlevel", offroad}}}});
}

class Airlift : public HeliFixture {
protected:
    void start(bool offroad = false) {
        load(22, [offroad](json& s) { add_airlift(s, offroad); });
    }
    // The physics step after the teleport is what lets the trigger boxes notice the new position.
    void put_heli(glm::vec3 p) {
        obj("HelicopterModel").transform().set_position(p);
        steps(1);
    }
    // Takes an absolute engine time, not a duration: until(5.05) after until(2.05) runs about
    // three seconds more.
    void until(double seconds) {
        while (eng().time().unscaled_time < seconds) frames(1);
    }
    game::Carlift& lift() { return *obj("HelicopterModel").get_component<game::Carlift>(); }
    const char* kControls = "Canvas/Heli_speedThrotle/FlightButtons";
};

TEST_F(Airlift, FromTheAccidentViewToTheDrop) {
    start();
    EXPECT_TRUE(shown("Canvas/Heli_speedThrotle"));
    until(2.05);  // the accident is shown
    EXPECT_FALSE(shown("Canvas/Heli_speedThrotle"));
    EXPECT_FALSE(shown(kControls));
    EXPECT_FALSE(shown("Camera"));
    EXPECT_TRUE(shown("Airlift/AccidentCam"));
    EXPECT_FALSE(shown("Airlift/Checkpoints"));
    until(5.05);  // back to flying
    EXPECT_TRUE(shown("Canvas/Heli_speedThrotle"));
    EXPECT_TRUE(shown(kControls));
    EXPECT_TRUE(shown("Airlift/PickMsg"));
    EXPECT_TRUE(shown("Camera"));
    EXPECT_FALSE(shown("Airlift/AccidentCam"));

    // Down into the circle, then onto the ambulance.
    put_heli(kAccident + glm::vec3(1, 8, 1));
    frames(1, 0);
    EXPECT_EQ(body().constraints, 10);
    put_heli(kAccident + glm::vec3(0, 1.5f, 0));
    frames(1, 0);
    EXPECT_TRUE(shown("Airlift/PickButton"));
    EXPECT_FALSE(shown(kControls));
    EXPECT_TRUE(shown("HelicopterModel/HangingAmbulance"));
    EXPECT_FALSE(shown("Airlift/DamageAmbulance"));
    EXPECT_FALSE(shown("LandingCircle"));
    // At 60 frames a second this is a little over half a second, enough for the delayed change
    // from 10 to 14.
    frames(32);
    EXPECT_EQ(body().constraints, 14);

    // Hooked: it hangs still until a second after the command, then flies upright.
    obj("HelicopterModel").transform().set_euler_angles({10, 35, -6});
    // An open throttle before the pick-up keeps UpFinger hidden, and makes the hold below a harder
    // test than an idle helicopter would.
    throttle().set_value(1);
    const glm::vec3 held = obj("HelicopterModel").transform().position();
    lift().PickAmbulance();
    EXPECT_TRUE(shown(kControls));
    EXPECT_FALSE(shown("Airlift/PickButton"));
    EXPECT_TRUE(shown("Airlift/PutArea"));
    EXPECT_TRUE(shown("Airlift/Checkpoints"));
    EXPECT_FALSE(shown("Airlift/UpFinger"));
    // 55 frames are about 0.92 s, still held; the 8 further on make 1.05 s, just past the release.
    frames(55);
    EXPECT_NEAR(glm::distance(obj("HelicopterModel").transform().position(), held), 0.0f, 1e-3f);
    frames(8);
    EXPECT_FALSE(heli().ifnotinCircle);
    EXPECT_EQ(body().constraints, 80);
    const glm::vec3 e = obj("HelicopterModel").transform().euler_angles();
    const glm::vec3 up = obj("HelicopterModel").transform().up();
    EXPECT_NEAR(up.y, 1.0f, 1e-3f);
    // Pitch 10 and roll -6 are levelled while yaw 35 stays. remainder() compares round the circle,
    // so a reading of -325 would count as 35 too.
    EXPECT_NEAR(std::remainder(e.y - 35.0f, 360.0f), 0.0f, 0.5f);

    // Route markers go as they are flown through.
    put_heli(kMarker);
    EXPECT_FALSE(shown("Airlift/Checkpoints/Marker"));

    // Over the drop area, and the drop.
    put_heli(kDropArea + glm::vec3(0, 12, 0));
    EXPECT_TRUE(shown("Airlift/DropButton"));
    EXPECT_FALSE(shown("Airlift/DropPoint"));
    EXPECT_FALSE(shown(kControls));
    auto& hanging = obj("HelicopterModel/HangingAmbulance");
    // Taken in world space before the drop, because losing its parent must not move the ambulance.
    const glm::vec3 before = hanging.transform().position();
    lift().DropAmbulance();
    EXPECT_EQ(hanging.transform().parent(), nullptr);
    EXPECT_NEAR(glm::distance(hanging.transform().position(), before), 0.0f, 1e-3f);
    EXPECT_NE(hanging.get_component<engine::physics::Rigidbody>(), nullptr);
    EXPECT_TRUE(shown("Airlift/FinishCam"));
    EXPECT_FALSE(shown("Camera"));
    EXPECT_TRUE(shown("Airlift/AnimationHeli"));
    EXPECT_TRUE(shown("Airlift/Finish"));
    EXPECT_FALSE(shown("Airlift/DropButton"));
    EXPECT_FALSE(shown("HelicopterModel"));
    // Half a second of fall. At a gravity of 9.81 that is about 1.2 units, so the 0.5 asked for
    // leaves a margin.
    frames(30);
    EXPECT_LT(hanging.transform().position().y, before.y - 0.5f);
}

// The pilot is still climbing when the hook's freeze comes: it must hold the
// helicopter where it was caught, not let it drift up off the ambulance.
TEST_F(Airlift, HookFreezeCatchesAHelicopterStillMoving) {
    start();
    until(5.05);
    put_heli(kAccident + glm::vec3(1, 8, 1));
    frames(1, 0);
    put_heli(kAccident + glm::vec3(0, 1.5f, 0));
    frames(1, 0);
    ASSERT_TRUE(shown("HelicopterModel/HangingAmbulance"));
    int n = 0;
    // The climb is renewed before each step so the helicopter is still moving when the value turns
    // 14. The cap of 120 ends the loop if that never happens, and the assertion after it reports
    // it.
    for (; body().constraints != 14 && n < 120; ++n) {
        body().set_velocity({0, 3, 0});
        steps(1);
    }
    ASSERT_EQ(body().constraints, 14);
    const glm::vec3 caught = obj("HelicopterModel").transform().position();
    steps(50);
    EXPECT_NEAR(glm::distance(obj("HelicopterModel").transform().position(), caught), 0.0f, 1e-3f);
}

// Calls PickAmbulance straight after loading, without the flight, so the throttle value is what
// differs between the passes. Each pass loads the level again, so a finger shown at 0 cannot carry
// over to 0.3.
TEST_F(Airlift, UpFingerOnlyWhenThePickUpFindsTheThrottleDown) {
    for (float t : {0.0f, 0.3f}) {
        SCOPED_TRACE(t);
        start();
        throttle().set_value(t);
        lift().PickAmbulance();
        EXPECT_EQ(shown("Airlift/UpFinger"), t <= 0);
    }
}

TEST_F(Airlift, OffroadLevelsKeepTheirRouteMarkers) {
    for (bool offroad : {false, true}) {
        SCOPED_TRACE(offroad);
        start(offroad);
        // 2.5 s, past the start of the accident view, by which time the markers are hidden on a
        // level that is not offroad.
        frames(150);
        EXPECT_EQ(shown("Airlift/Checkpoints"), offroad);
    }
}

}  // namespace
}  // namespace heli_test
