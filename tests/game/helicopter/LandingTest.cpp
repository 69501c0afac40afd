/*
 * Checks what happens when the helicopter enters the landing circle and the island zone. Tests
 * load the circuit under a build index, since the same trigger behaves differently from level to
 * level, then teleport the helicopter and step physics so that the trigger fires. Circle tests
 * read the body's constraints, its position and the finger hint. Zone tests add the hand-over
 * objects to the scene before loading, then advance the clock to just before or after each phase
 * and check which objects, doors and cameras have switched.
 */
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components.h"
#include "game/ambulance/AmbulanceLights.h"
#include "game/helicopter/Islanded.h"
#include "game/helicopter/leCircTrigger.h"
#include "platform/vehicle/chase_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/game/helicopter/HeliFixture.h"

namespace heli_test {
namespace {

using nlohmann::json;

// kCircle has to match where the circuit file puts its circle, while kZone is applied by add_zone,
// so the zone moves with it.
const glm::vec3 kCircle{30, 0, 0};
const glm::vec3 kZone{-30, 0, 0};

class Landing : public HeliFixture {
protected:
    // Writing the transform alone would not run the triggers; the physics step is what lets them
    // notice the new position. Velocity is left as it was.
    void put_heli(glm::vec3 p) {
        obj("HelicopterModel").transform().set_position(p);
        steps(1);
    }
    int constraints() { return body().constraints; }
};

// ---- landing circle ------------------------------------------------------------------

TEST_F(Landing, CircleIgnoresEverythingButTheHelicopter) {
    load(20);
    auto& crate = eng().create_object("Crate");
    // The tag and the body make the crate as helicopter-like as it can be without being the
    // helicopter. With gravity off it stays in the circle for the whole two seconds.
    crate.set_tag("Player");
    crate.add_component<engine::physics::Rigidbody>().use_gravity = false;
    crate.add_component<engine::physics::BoxCollider>();
    crate.transform().set_position(kCircle + glm::vec3(0, 3, 0));
    const int before = constraints();
    frames(120);
    EXPECT_FALSE(heli().ifnotinCircle);
    EXPECT_EQ(constraints(), before);
    EXPECT_FALSE(shown("Canvas/DownFinger"));
}

// The three outcomes are a finger at once without centring (4, 5), neither (6, 19), and centring
// with no finger yet (20, 27).
TEST_F(Landing, CircleLocksTheHelicopterAndShowsTheFingerByLevel) {
    struct Case {
        int build_index;
        bool finger_at_once;
        bool centred;
    };
    for (Case c : {Case{4, true, false}, Case{5, true, false}, Case{6, false, false}, Case{19, false, false},
                   Case{20, false, true}, Case{27, false, true}}) {
        SCOPED_TRACE(c.build_index);
        load(c.build_index);
        // Off centre on both axes, at (32.5, 6, -1.5), so centring can be told from staying put:
        // build 20 must end at x 30, z 0, and build 6 must keep 32.5 and -1.5.
        const glm::vec3 off = kCircle + glm::vec3(2.5f, 6, -1.5f);
        put_heli(off);
        frames(1, 0);
        EXPECT_TRUE(heli().ifnotinCircle);
        // Position X and Z frozen, nothing else.
        EXPECT_EQ(constraints(), 10);
        EXPECT_EQ(shown("Canvas/DownFinger"), c.finger_at_once);
        const glm::vec3 p = obj("HelicopterModel").transform().position();
        const glm::vec3 want = c.centred ? glm::vec3(kCircle.x, p.y, kCircle.z) : glm::vec3(off.x, p.y, off.z);
        EXPECT_NEAR(glm::distance(p, want), 0.0f, 0.05f);
        // Y is not frozen, so the height may drift a little during the step; hence the wider
        // tolerance.
        EXPECT_NEAR(p.y, off.y, 0.35f);  // height is kept
    }
}

// A pilot arrives at cruise speed, not creeping: the lock must hold the
// helicopter where it entered (or where the centring put it), not let it
// slide on across the circle.
TEST_F(Landing, HelicopterArrivingAtCruiseSpeedStopsWhereTheLockCatchesIt) {
    struct Case {
        int build_index;
        bool centred;
    };
    for (Case c : {Case{6, false}, Case{20, true}}) {
        SCOPED_TRACE(c.build_index);
        load(c.build_index);
        auto& heli_obj = obj("HelicopterModel");
        steps(90);  // past the rewind keeper's start-up reset, which lifts every freeze
        // Starts at x = 10, outside the circle, which the assertion on the constraints confirms
        // before the approach begins.
        put_heli(kCircle + glm::vec3(-20, 6, 0));
        ASSERT_NE(constraints(), 10);
        // At 15 m/s a 0.02 s step covers 0.3 m, so the 20 m to the centre take about 67 steps. The
        // limit of 200 only ends the loop if the lock fails to engage.
        int approach = 0;
        for (; constraints() != 10 && approach < 200; ++approach) {
            // Set again before each step, so that the flight controller cannot slow the approach.
            body().set_velocity({15, 0, 0});
            steps(1);
        }
        ASSERT_EQ(constraints(), 10) << "never reached the circle";
        const glm::vec3 caught = heli_obj.transform().position();
        if (c.centred) {
            EXPECT_NEAR(caught.x, kCircle.x, 0.05f);
        }
        // The velocity is no longer forced here. Any speed that survived the lock would show up as
        // drift from `caught`.
        steps(100);  // two seconds
        const glm::vec3 p = heli_obj.transform().position();
        EXPECT_NEAR(p.x, caught.x, 0.01f);
        EXPECT_NEAR(p.z, caught.z, 0.01f);
        EXPECT_NEAR(body().velocity().x, 0.0f, 1e-4f);
        EXPECT_EQ(constraints(), 10);
        EXPECT_TRUE(heli().ifnotinCircle);
    }
}

// The times in the comments include the 0.02 s step in put_heli: 50 frames are 0.83 s, plus that
// step 0.85 s. The last 12 frames bring the total to about 3.05 s, just past the end of the hint.
TEST_F(Landing, RescueLevelHintShowsFromOneToThreeSecondsAfterTheFirstEntryOnly) {
    load(22);
    put_heli(kCircle + glm::vec3(1, 6, 1));
    frames(50);  // ~0.85 s
    EXPECT_FALSE(shown("Canvas/DownFinger"));
    frames(20);  // ~1.2 s
    EXPECT_TRUE(shown("Canvas/DownFinger"));
    frames(100);  // ~2.85 s
    EXPECT_TRUE(shown("Canvas/DownFinger"));
    frames(12);
    EXPECT_FALSE(shown("Canvas/DownFinger"));

    // Out and back in: centred again, no second hint.
    put_heli(kCircle + glm::vec3(0, 40, 60));
    // Lets the exit register, so that the next placement counts as a new entry.
    frames(2);
    put_heli(kCircle + glm::vec3(3, 6, 2));
    frames(1, 0);
    const glm::vec3 p = obj("HelicopterModel").transform().position();
    EXPECT_NEAR(p.x, kCircle.x, 0.05f);
    EXPECT_NEAR(p.z, kCircle.z, 0.05f);
    // 1.5 s after the second entry lies inside the one-to-three-second window, so a repeated hint
    // would be visible now.
    frames(90);
    EXPECT_FALSE(shown("Canvas/DownFinger"));
}

// ---- landing zone --------------------------------------------------------------------

// The island zone with everything the hand-over touches.
void add_zone(json& scene) {
    auto& objects = scene["objects"];
    // Children start inactive unless told otherwise. An object that the hand-over should switch on
    // therefore begins off, and one that it should switch off begins on, so either change can be
    // seen.
    auto child = [](const std::string& name, bool active = false) { return json{{"name", name}, {"active", active}}; };
    // Both doors get the same four parameters, all false, so a true value later can only come from
    // the hand-over.
    json params = {{"LDO", false}, {"LDC", false}, {"RDO", false}, {"RDC", false}};
    objects.push_back(
        {{"name", "HandOver"},
         {"children",
          {child("FakeAmbulance", true),
           child("CheckPoints", true),
           child("HeliArrow", true),
           child("CurrentPointer", true),
           child("NextPointer"),
           child("DestinationNext"),
           child("SideCam"),
           child("BackCam"),
           child("Strecher"),
           child("CameraButton"),
           child("AmbulanceHud"),
           {{"name", "DoorL"}, {"components", {{{"type", "Animator"}, {"fields", {{"parameters", params}}}}}}},
           {{"name", "DoorR"}, {"components", {{{"type", "Animator"}, {"fields", {{"parameters", params}}}}}}}}}});
    // Inactive at the start: its being shown is how the tests tell that the hand-over has
    // happened.
    objects.push_back({{"name", "AMBULANCE 06 (1)"},
                       {"active", false},
                       {"position", {-60, 1, 20}},
                       {"components",
                        {{{"type", "Rigidbody"}, {"fields", {{"mass", 1500}}}},
                         {{"type", "BoxCollider"}, {"fields", {{"size", {2, 1.5, 4.5}}}}},
                         {{"type", "VehicleController"}}}}});
    // Left without a component; the tests add AmbulanceLights after loading, and the hand-over
    // test checks that its carObj is then set.
    objects.push_back({{"name", "lights"}});
    // The fields below refer to objects by path, so renaming a child of HandOver means changing
    // the matching field and the paths in the tests.
    objects.push_back({{"prefab", "island_zone"},
                       {"position", {kZone.x, kZone.y, kZone.z}},
                       {"components",
                        {{{"type", "Islanded"},
                          {"fields",
                           {{"heli", "HelicopterModel"},
                            {"Ambulance", "AMBULANCE 06 (1)"},
                            {"FakeAmbulance", "HandOver/FakeAmbulance"},
                            {"camObj", "Camera"},
                            {"checkPoints", "HandOver/CheckPoints"},
                            {"HeliArrow", "HandOver/HeliArrow"},
                            {"currentPointer", "HandOver/CurrentPointer"},
                            {"nexPointer", "HandOver/NextPointer"},
                            {"DestinationNext", "HandOver/DestinationNext"},
                            {"LandingSign", "IslandZone/LandingSign"},
                            {"Canvas1", "Canvas/Heli_speedThrotle/FlightButtons"},
                            {"Canvas2", "HandOver/AmbulanceHud"},
                            {"HeliSpeedslider", "Canvas/Heli_speedThrotle"},
                            {"AmbulanceSideCam", "HandOver/SideCam"},
                            {"AmbulanceBackCam", "HandOver/BackCam"},
                            {"Strecher", "HandOver/Strecher"},
                            {"ALD", "HandOver/DoorL"},
                            {"ARD", "HandOver/DoorR"},
                            {"CameraButton", "HandOver/CameraButton"}}}}}}});
}

class Zone : public Landing {
protected:
    // The lights component must be in place before put_heli, because the step in there is what
    // triggers the landing.
    void land(int build_index) {
        load(build_index, add_zone);
        // Its own wiring is not what is tested here; it only has to be there.
        obj("lights").add_component<game::AmbulanceLights>();
        put_heli(kZone + glm::vec3(0, 0.2f, 0));
        frames(1, 0);
    }
    game::Islanded& zone() { return *obj("IslandZone").get_component<game::Islanded>(); }
    bool completed() { return shown("Canvas/CompletePanel"); }
    // Takes an absolute engine time, not a duration, and may overshoot by one frame. It reads
    // unscaled time because completion sets the time scale to 0, and a scaled clock would then
    // keep the loop from ending.
    void until(double seconds) {
        while (eng().time().unscaled_time < seconds) frames(1);
    }
    bool door(const char* path, const char* param) {
        return obj(path).get_component<engine::anim::Animator>()->get_bool(param);
    }
};

TEST_F(Zone, OtherCollidersDoNothing) {
    load(6, add_zone);
    obj("lights").add_component<game::AmbulanceLights>();
    auto& crate = eng().create_object("Crate");
    crate.add_component<engine::physics::Rigidbody>().use_gravity = false;
    crate.add_component<engine::physics::BoxCollider>();
    crate.transform().set_position(kZone + glm::vec3(0, 2, 0));
    // Five seconds is well past the 2.06 s or so at which a real landing reaches its first phase,
    // so a timer started by the crate would have shown its effect.
    frames(300);
    EXPECT_FALSE(zone().timerBool);
    EXPECT_FALSE(shown("IslandZone/LandingSign"));
    EXPECT_TRUE(heli().enabled());
}

// No time is advanced after land, so completion has to come from the landing itself and not from
// the timer.
TEST_F(Zone, IslandLevelsCompleteAtTheMomentOfLanding) {
    for (int index : {4, 7}) {
        SCOPED_TRACE(index);
        land(index);
        EXPECT_TRUE(completed());
        EXPECT_EQ(eng().time_scale(), 0.0f);
        EXPECT_FALSE(heli().enabled());
    }
}

TEST_F(Zone, RescueLevelsKeepFlyingAndCompleteAfterTheTimer) {
    land(20);
    EXPECT_TRUE(zone().timerBool);
    EXPECT_TRUE(shown("IslandZone/LandingSign"));
    EXPECT_TRUE(heli().enabled());
    // The landing timer runs at 1.7 units per second and the threshold is 3.5. At 2.0 s it stands
    // near 3.4, at 2.1 s near 3.57, so the two checks bracket the moment.
    until(2.0);
    EXPECT_FALSE(completed());
    until(2.1);
    EXPECT_TRUE(completed());
    EXPECT_TRUE(engine::log_contains("Complete Here"));
    // The hand-over logs this second line as well; its absence shows that a rescue level took the
    // other branch.
    EXPECT_FALSE(engine::log_contains("timer is land ed is > 4.5"));
    EXPECT_FALSE(shown("AMBULANCE 06 (1)"));
    // Frozen behind the completion screen, the zone goes on updating: the
    // line still comes once per landing.
    until(4.0);
    // Counted rather than searched for, since log_contains would also pass if the line came on
    // every update.
    const auto& log = engine::log_texts();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Complete Here"), 1);
}

TEST_F(Zone, HandOverRunsItsPhasesAndPutsTheSecondAmbulanceInPlay) {
    land(12);
    EXPECT_FALSE(heli().enabled());  // stopped while landed
    // About 3.4 units, still short of the first phase at 3.5.
    until(2.0);
    EXPECT_FALSE(shown("AMBULANCE 06 (1)"));

    until(2.1);  // 3.5 units: doors open on the side camera
    EXPECT_TRUE(engine::log_contains("Complete Here"));
    EXPECT_TRUE(engine::log_contains("timer is land ed is > 4.5"));
    EXPECT_FALSE(shown("Camera"));
    EXPECT_TRUE(shown("HandOver/SideCam"));
    EXPECT_TRUE(door("HandOver/DoorL", "LDO"));
    EXPECT_TRUE(door("HandOver/DoorR", "RDO"));
    EXPECT_FALSE(door("HandOver/DoorL", "LDC"));
    EXPECT_TRUE(shown("AMBULANCE 06 (1)"));
    EXPECT_FALSE(shown("HandOver/FakeAmbulance"));
    EXPECT_FALSE(shown("Canvas/Heli_speedThrotle"));
    EXPECT_TRUE(shown("HandOver/AmbulanceHud"));
    EXPECT_TRUE(shown("HandOver/NextPointer"));
    EXPECT_FALSE(shown("HandOver/CurrentPointer"));
    auto& chase = *obj("Camera").get_component<platform::vehicle::ChaseCamera>();
    // Camera target, distances and clip range are checked together, because the chase camera has
    // to be handed from the helicopter to the ambulance.
    EXPECT_EQ(chase.target.get(), &obj("AMBULANCE 06 (1)"));
    EXPECT_EQ(chase.distance, 16.0f);
    EXPECT_EQ(chase.height, 8.0f);
    EXPECT_EQ(obj("Camera").get_component<engine::render::Camera>()->far_clip, 200.0f);
    auto* lights = obj("lights").get_component<game::AmbulanceLights>();
    EXPECT_EQ(lights->carObj.get(), obj("AMBULANCE 06 (1)").get_component<platform::vehicle::VehicleController>());

    until(3.9);  // 6.5 units: the stretcher on the rear camera
    EXPECT_FALSE(shown("HandOver/SideCam"));
    EXPECT_TRUE(shown("HandOver/Strecher"));
    EXPECT_TRUE(shown("HandOver/BackCam"));
    // The preference is still 0 at about 6.6 units and becomes 1 by 9.6, so it marks the return of
    // control and not the start of the hand-over.
    EXPECT_EQ(prefs().get_int("AMB2"), 0);

    until(5.65);  // 9.5 units: doors close, main camera, countdown runs again
    EXPECT_TRUE(door("HandOver/DoorL", "LDC"));
    EXPECT_FALSE(door("HandOver/DoorR", "RDO"));
    EXPECT_TRUE(shown("Camera"));
    EXPECT_FALSE(shown("HandOver/BackCam"));
    EXPECT_TRUE(shown("HandOver/CameraButton"));
    EXPECT_EQ(prefs().get_int("AMB2"), 1);
    // The stretcher outlasts the door closing by one unit, which is why it is checked on both
    // sides of 10.5.
    EXPECT_TRUE(shown("HandOver/Strecher"));

    until(6.25);  // 10.5 units: stretcher gone, the zone is done
    EXPECT_FALSE(shown("HandOver/Strecher"));
    // The zone switches itself off once its phases are done. The level is not complete, since play
    // goes on with the ambulance.
    EXPECT_FALSE(zone().enabled());
    EXPECT_FALSE(completed());
}

TEST_F(Zone, LeavingBeforeTheEndResetsTheTimerAndHandsTheControlsBack) {
    land(6);
    // This is 1.76 s, or 3.0 units, so the helicopter leaves before the 3.5 threshold. One frame
    // adds about 0.03 units, which the 0.05 tolerance covers.
    until(3.0 / 1.7);
    EXPECT_NEAR(zone().landing_timer(), 3.0f, 0.05f);
    put_heli(kZone + glm::vec3(0, 30, 80));
    frames(1, 0);
    EXPECT_EQ(zone().landing_timer(), 0.0f);
    EXPECT_FALSE(zone().timerBool);
    EXPECT_FALSE(shown("IslandZone/LandingSign"));
    EXPECT_TRUE(heli().enabled());
    // 200 frames would add more than 5 units to a timer still running, enough to bring the
    // ambulance out.
    frames(200);
    EXPECT_FALSE(shown("AMBULANCE 06 (1)"));
}

}  // namespace
}  // namespace heli_test
