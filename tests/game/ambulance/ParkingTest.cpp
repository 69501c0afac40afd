// Hospital bays: the 2 s stand, the mode branches, the completion gate of
// the early scenes, and the hand-over of the patient to the helicopter.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components.h"
#include "game/ambulance/OnT2.h"
#include "game/ambulance/finalParkingCode.h"
#include "game/ambulance/patientIN.h"
#include "game/helicopter/HelicopterController.h"
#include "game/level/GamePlayUI.h"
#include "platform/vehicle/camera_manager.h"
#include "platform/vehicle/chase_camera.h"
#include "tests/game/ambulance/AmbulanceFixture.h"

namespace amb_test {
namespace {

using engine::SceneObject;
using platform::vehicle::CameraManager;
using platform::vehicle::ChaseCamera;

// The three flags are copied into the bay fields of the same names, so the brace lists below read
// in this order: {false, false, true} is the hand-over to the helicopter and {false, false, false}
// the final bay.
struct Mode {
    bool isNextHospital, isHeli, iamheli;
};

// Builds one hospital bay with an ambulance, a driving camera and a helicopter. Most tests enter
// and leave it by calling FinalParking and FinalPArkingOut, without physics, then count frames at
// 60 per second and read the result from object visibility, the ambulance's kinematic flag and the
// level UI.
class Parking : public AmbulanceTest {
protected:
    SceneObject* ambulance = nullptr;
    engine::physics::Rigidbody* rb = nullptr;
    SceneObject* camera = nullptr;
    SceneObject* rig = nullptr;  // the driving camera's parent
    ChaseCamera* chase = nullptr;
    CameraManager* manager = nullptr;
    SceneObject* heli = nullptr;
    game::HelicopterController* flight = nullptr;
    engine::anim::Animator* door = nullptr;
    game::finalParkingCode* bay = nullptr;

    // Fills the references of the bay, then lets it start. With with_manager false no
    // CameraManager exists and the manager pointer stays null, so such a test must not use it.
    game::finalParkingCode& build(Mode m, bool with_manager = true) {
        canvas();
        obj("Camera", &canvas(), true);  // the camera-change button, "Canvas/Camera"
        ambulance = &obj("AMBULANCE 06");
        ambulance->set_tag("Player");
        rb = &body(*ambulance);
        rig = &obj("CameraRig");
        camera = &obj("Camera", nullptr);
        // The camera is given a parent so that the hand-over can be seen to detach it; its parent
        // must be null afterwards.
        camera->transform().set_parent(&rig->transform());
        camera->add_component<engine::render::Camera>();
        chase = &camera->add_component<ChaseCamera>();
        chase->target.reset(ambulance);
        if (with_manager) {
            manager = &obj("CameraManager").add_component<CameraManager>();
            manager->target.reset(ambulance);
            manager->chase_camera.reset(chase);
        }
        heli = &obj("HelicopterModel");
        flight = &heli->add_component<game::HelicopterController>();
        // Starts switched off, because the end of the hand-over is recognised by the flight
        // controller being enabled.
        flight->set_enabled(false);
        door = &animator(obj("HeliDoor", heli), {"HDO", "HDC"});

        auto& site = obj("Hospital");
        bay = &site.add_component<game::finalParkingCode>();
        bay->isNextHospital = m.isNextHospital;
        bay->isHeli = m.isHeli;
        bay->iamheli = m.iamheli;
        bay->ambualce.reset(ambulance);
        bay->camObj.reset(chase);
        bay->heli.reset(heli);
        bay->heliDoorAnim.reset(door);
        // The last column is the state each object has before the bay acts. currentDestination
        // must start active, since a bay whose marker is hidden does nothing, and the helicopter's
        // objects start hidden so that revealing them can be seen.
        struct Slot {
            engine::Ref<SceneObject>* ref;
            const char* name;
            bool active;
        } slots[] = {{&bay->parkingsign, "ParkingSign", false},
                     {&bay->arrowAnimWala, "Arrow", true},
                     {&bay->currentDestination, "Here", true},
                     {&bay->nextDestination, "Next", false},
                     {&bay->text, "Text", false},
                     {&bay->canvas2, "HeliControls", false},
                     {&bay->HeliSpeedslider, "HeliThrottle", false},
                     {&bay->canvas1, "CarControls", true},
                     {&bay->nextpointer, "NextPointer", false},
                     {&bay->currentHospitalSign, "HospitalSign", true},
                     {&bay->city, "City", false},
                     {&bay->checkPoints, "CheckPoints", false},
                     {&bay->ArrowHeli, "ArrowHeli", false},
                     {&bay->HeliPointer, "HeliPointer", false},
                     {&bay->HeliCam1, "HeliCam1", false},
                     {&bay->HeliCam2, "HeliCam2", false},
                     {&bay->HeliPatient, "HeliPatient", false},
                     {&bay->Minimapcam, "Minimap", true}};
        // Each reference gets its object before the first frame, so the bay finds them all in
        // place when it starts.
        for (auto& s : slots) s.ref->reset(&obj(s.name, &site, s.active));
        frames(1, 0);
        return *bay;
    }
    // Reads the object's own flag, so a hidden parent does not count and a result of false means
    // this very object was switched off.
    bool shown(const engine::Ref<SceneObject>& o) const { return o->active_self(); }
    // Level completion is read from the GamePlayUI on the canvas, not from the bay, so it proves
    // that the call reached the level.
    bool completed() { return canvas().get_component<game::GamePlayUI>()->compOnce; }
    // Calls the bay's own trigger handler with a hand-made collision. This is a different way in
    // from FinalParking, and the bay tells the two visitors apart by the "Player" tag, which the
    // cone does not have.
    void player_enters_own_volume(bool player = true) {
        auto& who = obj(player ? "Bumper" : "Cone");
        if (player) who.set_tag("Player");
        engine::Collision c;
        c.other = &who;
        bay->on_trigger_enter(c);
    }
};

TEST_F(Parking, ModeTable) {
    // completes to transfer describe the state just after the two-second stand. Rows with iamheli
    // set beside another flag show that the other flag wins, and the row with both isNextHospital
    // and isHeli shows that no branch is taken and the ambulance stays frozen.
    struct Case {
        const char* name;
        Mode mode;
        bool completes, next_shown, pointer_shown, sign_hidden, released, transfer;
    } cases[] = {
        {"final", {false, false, false}, true, false, false, false, false, false},
        {"move on", {true, false, false}, false, true, false, false, true, false},
        {"move on, heli flag ignored", {true, false, true}, false, true, false, false, true, false},
        {"helicopter next", {false, true, false}, false, true, true, true, true, false},
        {"helicopter next, heli flag ignored", {false, true, true}, false, true, true, true, true, false},
        {"transfer", {false, false, true}, false, false, false, false, false, true},
        {"both flags", {true, true, false}, false, false, false, false, false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto& b = build(c.mode);
        b.FinalParking();
        EXPECT_TRUE(shown(b.parkingsign));
        EXPECT_FALSE(shown(b.arrowAnimWala));
        // 1.9 s is 114 frames, past the freeze at 0.5 s but short of the stand. The further 0.2 s
        // brings it to 126 frames, past the 121 or so at which the bay acts.
        seconds(1.9);
        EXPECT_TRUE(rb->is_kinematic);  // frozen at 0.5 s in every mode
        EXPECT_FALSE(completed());
        EXPECT_TRUE(shown(b.currentDestination));
        seconds(0.2);

        EXPECT_EQ(completed(), c.completes);
        EXPECT_EQ(shown(b.nextDestination), c.next_shown);
        EXPECT_EQ(shown(b.nextpointer), c.pointer_shown);
        EXPECT_EQ(shown(b.currentHospitalSign), !c.sign_hidden);
        EXPECT_EQ(shown(b.text), c.next_shown);
        // The parking sign goes away when the player is sent on. It stays up for the final bay,
        // the hand-over and the row with both flags, where isNextHospital equals isHeli and no
        // next destination is shown.
        EXPECT_EQ(shown(b.parkingsign), !c.next_shown && c.mode.isNextHospital == c.mode.isHeli);
        EXPECT_EQ(!rb->is_kinematic, c.released);
        EXPECT_EQ(b.timer2Bool, c.transfer);
        EXPECT_EQ(ambulance->active_self(), !c.transfer);
        EXPECT_EQ(shown(b.currentDestination), !c.next_shown && !c.transfer);

        if (c.released) {
            // The branch repeats every frame while the car stands in the bay ...
            rb->is_kinematic = true;
            frames(1);
            EXPECT_FALSE(rb->is_kinematic);
            // ... and leaving stops it, undoing nothing but the sign and arrow.
            b.FinalPArkingOut();
            EXPECT_FALSE(shown(b.parkingsign));
            EXPECT_TRUE(shown(b.arrowAnimWala));
            // The same trick after leaving: if the branch still ran, one of these five frames
            // would clear the flag.
            rb->is_kinematic = true;
            frames(5);
            EXPECT_TRUE(rb->is_kinematic);
            EXPECT_TRUE(shown(b.nextDestination));
            // One entry through FinalParking and one exit leave -1 and not 0, so the value cannot
            // be read as the number of colliders inside.
            EXPECT_EQ(b.parkingVAlue, -1);
        }
    }
}

TEST_F(Parking, LeavingBeforeTwoSecondsResetsTheClock) {
    auto& b = build({false, false, false});
    b.FinalParking();
    // Leaves after 0.2 s, before the freeze due at 0.5 s. The 0.4 s that follow carry the test to
    // 0.6 s, past that moment.
    seconds(0.2);
    b.FinalPArkingOut();
    EXPECT_EQ(b.timer, 0);
    EXPECT_FALSE(b.timerBool);
    seconds(0.4);
    // Out of the bay before the stop fell due: it must not hold the ambulance
    // where it now stands, where nothing would ever release it.
    EXPECT_FALSE(rb->is_kinematic);
    // Brings the time since the first entry to 2.1 s, so a clock that had kept running would
    // complete the level early in the second stand.
    seconds(1.5);
    b.FinalParking();
    seconds(1.9);
    EXPECT_FALSE(completed());
    const int k = frames_until([&] { return completed(); }, 30);
    // The 114 frames are the 1.9 s already waited, so about 7 more must follow: the second stand
    // takes its full 121 frames.
    EXPECT_NEAR(114 + k, 121, 1);
}

// A bay reached before its leg of the mission (its marker still hidden: the
// patient not yet aboard, a stop still to come) neither completes the level
// nor sends the player on, and does not hold the ambulance; once the leg
// before it reveals the marker, parking there acts as usual.
TEST_F(Parking, ABayActsOnlyOnceItsMarkerIsUp) {
    struct Case {
        const char* name;
        Mode mode;
    } cases[] = {{"final bay", {false, false, false}}, {"first-aid post", {true, false, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto& b = build(c.mode);
        // One condition serves both modes: the final bay shows its action by completing the level,
        // the first-aid post by revealing the next destination.
        auto acted = [&] { return completed() || shown(b.nextDestination); };
        b.currentDestination->set_active(false);
        b.FinalParking();
        // Twice the normal stand, so a bay that was merely late would have acted by now.
        seconds(4);
        EXPECT_FALSE(acted());
        EXPECT_FALSE(rb->is_kinematic) << "held in a bay that will never let it go";
        // The ambulance must leave and enter again here, so that the second stand is timed from a
        // fresh entry with the marker already up.
        b.FinalPArkingOut();
        b.currentDestination->set_active(true);
        b.FinalParking();
        seconds(2.2);
        EXPECT_TRUE(acted());
    }
}

// While a patient still waits at the pickup no bay is the destination, the
// hand-over to the helicopter included (it goes by no marker of its own).
TEST_F(Parking, NoBayActsWhileAPatientWaitsAtThePickup) {
    struct Case {
        const char* name;
        Mode mode;
    } cases[] = {{"final bay", {false, false, false}}, {"hand-over", {false, false, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto& b = build(c.mode);
        auto& pickup = obj("PickupSite");
        // An active patientIN component is what tells the bay that a patient is still waiting.
        // Switching its object off below ends that state, as the pickup does itself when it is
        // finished.
        pickup.add_component<game::patientIN>();
        b.FinalParking();
        seconds(3);
        EXPECT_FALSE(completed());
        EXPECT_FALSE(b.timer2Bool);
        EXPECT_TRUE(ambulance->active_self());
        EXPECT_FALSE(rb->is_kinematic);
        // The patient aboard (the pickup switches itself off): in again, and it acts.
        pickup.set_active(false);
        b.FinalPArkingOut();
        b.FinalParking();
        seconds(2.2);
        // The final bay completes the level while the hand-over hides the ambulance, so either
        // sign counts as having acted.
        EXPECT_TRUE(completed() || !ambulance->active_self());
    }
}

TEST_F(Parking, EarlyScenesCompleteOnTheOwnVolume) {
    // acting_at_start means the stand clock is already running after build(), with no call to
    // FinalParking. Scenes 20 and 27 have it too, yet entering the bay's own volume does not
    // complete them, unlike scenes 4 and 5.
    struct Case {
        int index;
        bool acting_at_start;
        bool completes_after_own_entry;
    } cases[] = {{4, true, true},    {5, true, true},   {3, false, false},
                 {19, false, false}, {20, true, false}, {27, true, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.index);
        TearDown();
        SetUp();
        // The scene has to be named before build(), because the bay decides at its start whether
        // its clock runs.
        name_scene(c.index);
        auto& b = build({false, false, false});
        EXPECT_EQ(b.timerBool, c.acting_at_start);
        frames(10);
        EXPECT_FALSE(completed());  // no scene completes without the ambulance
        // The untagged cone comes first, so completion in the later check can only be due to the
        // player's entry.
        player_enters_own_volume(false);
        frames(1);
        EXPECT_FALSE(completed());
        player_enters_own_volume();
        frames(1);
        EXPECT_EQ(completed(), c.completes_after_own_entry);
    }
}

TEST_F(Parking, TransferTimeline) {
    auto& b = build({false, false, true});
    b.FinalParking();
    // Each wait below is counted from the end of the one before: about 121 frames of standing,
    // then 120, 180 and 90, which is 2 s, 3 s and 1.5 s. The whole hand-over therefore ends about
    // 511 frames after entry.
    const int start = frames_until([&] { return b.timer2Bool; });
    EXPECT_NEAR(start, 121, 1);
    EXPECT_TRUE(shown(b.HeliCam1));
    EXPECT_FALSE(camera->active_self());
    EXPECT_FALSE(ambulance->active_self());
    EXPECT_FALSE(shown(b.canvas1));
    // build() never assigns CameraButton. The bay has to find the "Canvas/Camera" object on its
    // own, which is why the fixture creates it under that name.
    EXPECT_FALSE(shown(b.CameraButton));
    EXPECT_FALSE(shown(b.Minimapcam));  // only scenes 10 and 11 keep the minimap
    EXPECT_TRUE(door->get_bool("HDO"));

    EXPECT_NEAR(frames_until([&] { return shown(b.HeliCam2); }), 120, 1);
    EXPECT_FALSE(shown(b.HeliCam1));
    EXPECT_TRUE(shown(b.HeliPatient));
    EXPECT_NEAR(frames_until([&] { return door->get_bool("HDC"); }), 180, 1);
    EXPECT_FALSE(door->get_bool("HDO"));
    EXPECT_NEAR(frames_until([&] { return !b.timer2Bool; }), 90, 1);

    for (int f = 0; f < 5; ++f) {
        SCOPED_TRACE(f);
        // Whatever the player pressed meanwhile, every frame ends the same.
        manager->mode = 2;
        chase->distance = 3;
        frames(1);
        EXPECT_FALSE(b.timer2Bool);
        EXPECT_TRUE(camera->active_self());
        EXPECT_FALSE(shown(b.HeliCam1));
        EXPECT_FALSE(shown(b.HeliCam2));
        EXPECT_FALSE(shown(b.HeliPatient));
        EXPECT_FALSE(ambulance->active_self());
        EXPECT_FALSE(shown(b.CameraButton));
        EXPECT_TRUE(flight->enabled());
        EXPECT_EQ(chase->target.get(), heli);
        EXPECT_EQ(camera->transform().parent(), nullptr);
        EXPECT_EQ(chase->distance, 40);
        EXPECT_EQ(chase->height, 10);
        EXPECT_TRUE(chase->enabled());
        EXPECT_EQ(manager->mode, 0);
        for (auto* o : {&b.canvas2, &b.HeliSpeedslider, &b.city, &b.checkPoints, &b.ArrowHeli, &b.HeliPointer})
            EXPECT_TRUE(shown(*o));
        for (auto* o : {&b.nextpointer, &b.nextDestination, &b.parkingsign}) EXPECT_FALSE(shown(*o));
        EXPECT_TRUE(door->get_bool("HDC"));
        EXPECT_EQ(pref("OH"), 1);
    }
}

TEST_F(Parking, TransferWithoutACameraManager) {
    auto& b = build({false, false, true}, false);
    b.FinalParking();
    // Two waits are needed: timer2Bool is false both before the hand-over and after it, so waiting
    // only for false would return at once.
    frames_until([&] { return b.timer2Bool; });
    frames_until([&] { return !b.timer2Bool; });
    EXPECT_EQ(pref("OH"), 1);
    EXPECT_TRUE(flight->enabled());
    EXPECT_EQ(chase->target.get(), heli);
    // Other components may complain about the absent manager, so only messages that name
    // finalParkingCode fail the test.
    for (auto& e : errors()) EXPECT_EQ(e.find("finalParkingCode"), std::string::npos) << e;
}

TEST_F(Parking, LateScenesJumpToTheEndOfTheTransfer) {
    // at_end marks scenes that reach the end state in the first timed frame, with no entry into
    // the bay. Scenes 10 and 11 play the hand-over from the start and are the ones that keep the
    // minimap.
    struct Case {
        int index;
        bool at_end;
        bool minimap;
    } cases[] = {{4, true, false},  {5, true, false},  {20, true, false},
                 {29, true, false}, {10, false, true}, {11, false, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.index);
        TearDown();
        SetUp();
        name_scene(c.index);
        auto& b = build({false, false, true});
        if (!c.at_end) b.FinalParking();
        // 130 frames lie just past the stand of about 121 and well before the end near 511. The
        // ambulance is then already hidden, but the helicopter is not yet enabled and "OH" is
        // still 0.
        frames(c.at_end ? 1 : 130);
        EXPECT_EQ(pref("OH"), c.at_end ? 1 : 0);
        EXPECT_EQ(flight->enabled(), c.at_end);
        EXPECT_EQ(shown(b.Minimapcam), c.minimap);
        EXPECT_FALSE(ambulance->active_self());
    }
}

TEST_F(Parking, BayZoneRelaysThePlayerOnly) {
    auto& b = build({false, false, false});
    auto& zone = obj("Zone").add_component<game::OnT2>();
    zone.patOBJ.reset(&b);
    auto& cone = obj("Cone");
    engine::Collision other, car;
    other.other = &cone;
    car.other = ambulance;
    zone.on_trigger_enter(other);
    EXPECT_FALSE(b.timerBool);
    zone.on_trigger_enter(car);
    EXPECT_TRUE(b.timerBool);
    // Stays under the two-second stand, so the exit is checked on a running clock before the bay
    // has acted.
    seconds(1);
    // The cone leaving must not stop the clock, so the exit handler has to check the tag just as
    // the entry handler does.
    zone.on_trigger_exit(other);
    EXPECT_TRUE(b.timerBool);
    zone.on_trigger_exit(car);
    EXPECT_FALSE(b.timerBool);
    EXPECT_EQ(b.timer, 0);
    EXPECT_EQ(b.parkingVAlue, -1);
}

}  // namespace
}  // namespace amb_test
