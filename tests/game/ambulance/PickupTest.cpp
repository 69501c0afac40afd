// The patient pickup: the stop in the zone, the door, paramedic and loading
// shots on one shared clock, and the release toward the hospital.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/collision.h"
#include "engine/device/device_services.h"
#include "engine/core/log.h"
#include "engine/input/input_module.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/components.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_module.h"
#include "game/ambulance/OnMouseDownBanner.h"
#include "game/ambulance/OnTEnter.h"
#include "game/ambulance/isPARKED.h"
#include "game/ambulance/patientIN.h"
#include "game/level/GamePlayUI.h"
#include "tests/game/ambulance/AmbulanceFixture.h"

namespace amb_test {
namespace {

using engine::SceneObject;

// Builds one pickup and follows it through the flags of patientIN: withinAreaBool for the stop,
// doorBool for the doors, timerBool for loading and timerBool2 for departure. The phases share
// p.timer, so whatever resets it restarts the phase that is running, and several tests depend on
// that.
class Pickup : public AmbulanceTest {
protected:
    SceneObject* mainCamera = nullptr;
    SceneObject* ambulance = nullptr;
    engine::physics::Rigidbody* rb = nullptr;
    engine::anim::Animator* left = nullptr;
    engine::anim::Animator* right = nullptr;
    SceneObject* site = nullptr;
    game::patientIN* seq = nullptr;

    // A pickup as a level holds it: the sequence owns its site's objects;
    // the hospital markers live elsewhere in the level.
    game::patientIN& build() {
        canvas();
        mainCamera = &obj("Camera");
        ambulance = &obj("AMBULANCE 06");
        ambulance->set_tag("Player");
        rb = &body(*ambulance);
        left = &animator(obj("LeftDoor", ambulance), {"LDO", "LDC"});
        right = &animator(obj("RightDoor", ambulance), {"RDO", "RDC"});
        // The sequence sits on the site object and switches it off when finished, which takes all
        // its children with it. The hospital sign and destination have no parent here, because
        // they must stay visible after that.
        site = &obj("Pickup");
        seq = &site->add_component<game::patientIN>();
        seq->mainCamera.reset(mainCamera);
        seq->ambulance.reset(ambulance);
        seq->leftDoor.reset(left);
        seq->rightDoor.reset(right);
        seq->strecher.reset(&obj("Strecher", site, false));
        seq->camera1.reset(&obj("Camera1", site, false));
        seq->patientPick.reset(&obj("Patient", site));
        seq->hospitalSign.reset(&obj("HospitalSign", nullptr, false));
        seq->destination.reset(&obj("Destination", nullptr, false));
        seq->BackMan.reset(&obj("BackMan", site, false));
        seq->sitBackMan.reset(&obj("SitBackMan", site));
        seq->Cam2.reset(&obj("Cam2", site, false));
        seq->canvas.reset(&obj("Overlay", site, false));
        seq->parkingArea.reset(&obj("ParkingArea", site));
        seq->ParkingSign.reset(&obj("ParkingSign", site, false));
        seq->campechay.reset(&obj("Campechay", site, false));
        // Needs no animator parameters, since the tests only check whether the component is still
        // enabled.
        seq->stoper.reset(&animator(obj("Stoper", site), {}));
        seq->Bench.reset(&obj("Bench", site, false));
        frames(1, 0);  // starts, no time passes
        return *seq;
    }
    // Reads the object's own flag, so a stretcher reported as hidden at the end was switched off
    // itself and not merely covered by the inactive site.
    bool shown(const engine::Ref<SceneObject>& o) const { return o->active_self(); }
    game::GamePlayUI& level() { return *canvas().get_component<game::GamePlayUI>(); }
};

TEST_F(Pickup, NormalTimelineFromZoneEntry) {
    auto& p = build();
    p.WithinArea();
    EXPECT_TRUE(shown(p.ParkingSign));

    int n = 0;
    // Waits for an event, adds the frames to n and returns the total. Checks in a row therefore
    // count from the last time n was set to 0: the doors at 120 come about 90 frames after the
    // freeze at 30, not 120.
    auto at = [&](auto done) {
        const int k = frames_until(done);
        EXPECT_GT(k, 0) << "never happened";
        n += k;
        return n;
    };
    // Frames at 60 per second; each wait is counted on one shared clock.
    EXPECT_NEAR(at([&] { return rb->is_kinematic; }), 30, 1);
    EXPECT_NEAR(at([&] { return left->get_bool("LDO"); }), 120, 1);
    EXPECT_TRUE(right->get_bool("RDO"));
    EXPECT_TRUE(shown(p.Bench));

    n = 0;
    // Limited to two frames, because the stop must finish together with the door call or directly
    // after it.
    frames_until([&] { return shown(p.campechay); }, 2);  // the stop completes with the doors
    EXPECT_FALSE(shown(p.mainCamera));
    EXPECT_FALSE(shown(p.ParkingSign));
    EXPECT_FALSE(shown(p.parkingArea));
    EXPECT_FALSE(p.stoper->enabled());
    // This timerBool belongs to the level UI, not to the pickup. It is off while the scenes play
    // and on again at the release.
    EXPECT_FALSE(level().timerBool);
    EXPECT_TRUE(logged("CompleteLevelHere"));

    n = 0;
    // The tolerance is 2 here because the previous wait may already have used up to two frames of
    // the door phase.
    EXPECT_NEAR(at([&] { return shown(p.Cam2); }), 103, 2);
    EXPECT_FALSE(shown(p.campechay));
    EXPECT_TRUE(shown(p.BackMan));
    EXPECT_FALSE(shown(p.sitBackMan));
    // The loading phase began in the same frame and already counted it.
    EXPECT_TRUE(p.timerBool);
    EXPECT_FLOAT_EQ(p.timer, float(kDt));

    n = 0;
    // One frame less than the 103 of the door phase, since the loading clock already held one
    // frame when this count began.
    EXPECT_NEAR(at([&] { return shown(p.camera1); }), 102, 1);
    EXPECT_FALSE(shown(p.Cam2));
    EXPECT_TRUE(shown(p.strecher));
    EXPECT_FALSE(shown(p.patientPick));
    EXPECT_TRUE(shown(p.sitBackMan));
    EXPECT_FALSE(shown(p.BackMan));
    EXPECT_TRUE(p.timerBool2);
    // The clock was reset on the change of phase and has counted one frame since, so departure is
    // also timed from its own beginning.
    EXPECT_FLOAT_EQ(p.timer, float(kDt));
    EXPECT_TRUE(rb->is_kinematic);

    n = 0;
    // Five seconds into the departure phase. The ambulance stays frozen through all shots until
    // then, and the driving camera comes back in the same frame.
    EXPECT_NEAR(at([&] { return !rb->is_kinematic; }), 300, 1);
    EXPECT_TRUE(shown(p.mainCamera));
    EXPECT_FALSE(shown(p.camera1));
    EXPECT_TRUE(shown(p.hospitalSign));
    EXPECT_TRUE(shown(p.destination));
    EXPECT_FALSE(left->get_bool("LDO"));
    EXPECT_TRUE(left->get_bool("LDC"));
    EXPECT_FALSE(right->get_bool("RDO"));
    EXPECT_TRUE(right->get_bool("RDC"));
    EXPECT_TRUE(level().timerBool);

    // From 5 s to 7 s the release is repeated every frame.
    frames(30);
    // Freezes the ambulance by hand to prove the repetition: with a single release it would stay
    // frozen after the next frame.
    rb->is_kinematic = true;
    frames(1);
    EXPECT_FALSE(rb->is_kinematic);

    // Restores the count since departure began: 300 frames to the release plus the 30 and 1 just
    // run. About 89 more must follow before the site goes off at 420, or 7 s.
    n = 300 + 31;
    EXPECT_NEAR(at([&] { return !site->active_self(); }), 420, 1);
    EXPECT_FALSE(shown(p.strecher));
    EXPECT_FALSE(shown(p.Bench));
    EXPECT_FALSE(shown(p.sitBackMan));
    EXPECT_FALSE(p.timerBool2);
    EXPECT_TRUE(shown(p.mainCamera));
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Pickup, LeavingTheZoneEarly) {
    auto& p = build();
    p.WithinArea();
    // 15 frames, before both scheduled calls: the freeze at 0.5 s and the doors at 2 s.
    seconds(0.25);
    p.Out();
    EXPECT_FALSE(p.withinAreaBool);
    EXPECT_FALSE(shown(p.ParkingSign));
    EXPECT_EQ(p.timer, 0);

    // The timed calls already scheduled still freeze the car and open the doors.
    seconds(0.3);
    EXPECT_TRUE(rb->is_kinematic);
    bool camera_switched = false, driving_camera_lost = false;
    const int k = frames_until([&] {
        // The flags collect over every frame, because a camera that switched and went back between
        // two checks would otherwise go unnoticed.
        camera_switched |= shown(p.campechay);
        driving_camera_lost |= !shown(p.mainCamera);
        return left->get_bool("LDO");
    });
    // 0.55 s is 33 frames, so about 87 more bring the doors to 120, counted from the entry and not
    // from the exit.
    EXPECT_NEAR(0.55 * 60 + k, 120, 1);
    frames_until([&] {
        camera_switched |= shown(p.campechay);
        driving_camera_lost |= !shown(p.mainCamera);
        return !site->active_self();
    });
    // The door, loading and departure phases ran; the stop itself never completed.
    EXPECT_FALSE(camera_switched);
    EXPECT_FALSE(driving_camera_lost);
    // The parking area, the stopper and the log line are changed when the stop completes, so all
    // three must still be untouched.
    EXPECT_TRUE(shown(p.parkingArea));
    EXPECT_TRUE(p.stoper->enabled());
    EXPECT_FALSE(logged("CompleteLevelHere"));
    EXPECT_TRUE(shown(p.hospitalSign));
    EXPECT_FALSE(rb->is_kinematic);
}

TEST_F(Pickup, AnExitRestartsTheRunningPhase) {
    auto& p = build();
    p.WithinArea();
    frames_until([&] { return shown(p.Cam2); });
    seconds(1.0);
    // About 60 of the 102 loading frames have passed. Out() sets the shared clock back to 0
    // whatever phase is running, so the full 102 are needed again instead of the remaining 42.
    p.Out();  // a second "Player" collider of the ambulance slips out of the zone
    const int k = frames_until([&] { return shown(p.camera1); });
    EXPECT_NEAR(k, 102, 1);
}

TEST_F(Pickup, ASecondEntryRerunsTheDoorPhase) {
    auto& p = build();
    p.WithinArea();
    frames_until([&] { return p.timerBool; });  // loading
    p.WithinArea();
    // The second entry's call opens the doors again 2 s later.
    const int k = frames_until([&] { return p.doorBool; });
    EXPECT_NEAR(k, 120, 1);
    EXPECT_TRUE(left->get_bool("LDO"));
    frames_until([&] { return !site->active_self(); });
    // Longer than the 0.5 s and 2 s delays of an entry, so any call still waiting when the site
    // went off would have come due.
    seconds(3);
    // However the phases overlapped, the ambulance is free at the end.
    EXPECT_FALSE(rb->is_kinematic);
    EXPECT_TRUE(shown(p.mainCamera));
}

TEST_F(Pickup, AStopFallingDueAfterTheSequenceEndedIsDropped) {
    auto& p = build();
    p.WithinArea();
    frames_until([&] { return p.timerBool2; });
    // Falls between the release at 5 s and the switch-off at 7 s: the ambulance is free to move,
    // but the sequence is still active and accepts an entry.
    seconds(5.5);  // released, doors closing
    // An ASSERT, because the rest of the test proves nothing unless the ambulance was free
    // beforehand.
    ASSERT_FALSE(rb->is_kinematic);
    p.WithinArea();  // backing into the zone again
    frames_until([&] { return !site->active_self(); });
    seconds(3);
    EXPECT_FALSE(rb->is_kinematic);
}

TEST_F(Pickup, ATapOpensTheDoorsBeforeTheAmbulanceArrives) {
    auto& p = build();
    auto& tap = obj("TapSign", site).add_component<game::OnMouseDownBanner>();
    tap.patObj.reset(&p);
    // The overlay starts hidden in build(), so it is shown first to let the tap be seen hiding it.
    p.canvas->set_active(true);
    tap.on_pointer_down();
    EXPECT_TRUE(logged("Clicked"));
    EXPECT_TRUE(left->get_bool("LDO"));
    EXPECT_TRUE(right->get_bool("RDO"));
    EXPECT_TRUE(shown(p.Bench));
    EXPECT_FALSE(shown(p.canvas));
    EXPECT_TRUE(p.doorBool);
    seconds(1);
    // The freeze is scheduled by WithinArea, which a tap does not call, so after a full second the
    // ambulance can still be driven up.
    EXPECT_FALSE(rb->is_kinematic);
    const int k = frames_until([&] { return shown(p.Cam2); });
    // The door phase is timed from the tap: 60 frames already run plus about 43 make the usual
    // 103.
    EXPECT_NEAR(60 + k, 103, 1);
}

TEST_F(Pickup, APressOnTheTapSignThroughTheDrivingView) {
    auto& p = build();
    mainCamera->add_component<engine::render::Camera>();
    mainCamera->transform().set_position({0, 0, 0});
    auto& sign = obj("TapSign", site);
    sign.transform().set_position({2, 1, 10});
    sign.add_component<engine::physics::BoxCollider>().is_trigger = true;
    auto& tap = sign.add_component<game::OnMouseDownBanner>();
    tap.patObj.reset(&p);
    eng().module<engine::ui::UiModule>()->set_screen_size({1280, 720});
    // The sign 2 m to the right and 1 m up at 10 m: 60 degrees of view over 720 px.
    const float px_per_m = 360 / (10 * std::tan(glm::radians(30.0f)));
    const glm::vec2 on_sign{640 + 2 * px_per_m, 360 - 1 * px_per_m};
    frames(1, 0);
    EXPECT_TRUE(tap.pressed_at(on_sign));
    EXPECT_FALSE(tap.pressed_at({640 - 2 * px_per_m, 360 - 1 * px_per_m}));  // mirrored side
    EXPECT_FALSE(tap.pressed_at({640, 360}));
    // Upright, the 60 degrees span the 720 px across: the same press finds the sign.
    auto* dev = eng().module<engine::DeviceServices>();
    ASSERT_TRUE(dev);
    // The scale of 62.4 px per metre is reused unchanged, and only the centre moves to (360, 640),
    // so the sign is now expected near (484.7, 577.6).
    dev->set_screen_size(720, 1280);
    EXPECT_TRUE(tap.pressed_at({360 + 2 * px_per_m, 640 - 1 * px_per_m}));
    EXPECT_FALSE(tap.pressed_at({360 - 2 * px_per_m, 640 - 1 * px_per_m}));
    // Back to the wide screen, because on_sign was computed for it and the steps below use it
    // again.
    dev->set_screen_size(1280, 720);

    // A HUD button over the sign takes the presses there.
    auto& hud = obj("HUD");
    hud.add_component<engine::ui::Canvas>();
    auto& button = obj("Pause", &hud);
    auto& rt = button.add_component<engine::ui::RectTransform>();
    rt.anchor_min = rt.anchor_max = {0, 0};
    // Anchored at the lower left corner, where y grows upward, so the press height has to be
    // turned over: 720 - 297.6 is about 422.
    rt.anchored_position = {on_sign.x, 720 - on_sign.y};
    rt.size_delta = {80, 80};
    button.add_component<engine::ui::Image>();
    frames(1, 0);
    EXPECT_FALSE(tap.pressed_at(on_sign));
    // The button has to go before the real press below, or it would take that press as well.
    button.set_active(false);
    frames(1, 0);

    auto* in = eng().module<engine::input::InputModule>();
    // Here the press travels through the input module, unlike the direct calls to pressed_at, so
    // the frame after it must find the sign and open the doors.
    in->pointer_event(engine::input::kMousePointer, on_sign.x, on_sign.y, engine::input::PointerPhase::Down);
    frames(1);
    EXPECT_TRUE(logged("Clicked"));
    EXPECT_TRUE(left->get_bool("LDO"));
}

TEST_F(Pickup, ZoneCountsEveryPlayerCollider) {
    auto& p = build();
    auto& zone = obj("Zone", site).add_component<game::isPARKED>();
    zone.patObj.reset(&p);
    auto& other = obj("Cone");
    engine::Collision hit;
    hit.other = ambulance;
    engine::Collision cone;
    cone.other = &other;

    zone.on_trigger_enter(cone);
    EXPECT_EQ(p.parkingValue, 0);
    EXPECT_FALSE(p.withinAreaBool);
    zone.on_trigger_enter(hit);
    // The same object enters twice, as an ambulance with two tagged colliders would. The count
    // goes to 2, and the single exit below brings it to 1 but already ends the stop and clears the
    // clock.
    zone.on_trigger_enter(hit);
    EXPECT_EQ(p.parkingValue, 2);
    EXPECT_TRUE(p.withinAreaBool);
    seconds(1);
    zone.on_trigger_exit(cone);
    EXPECT_TRUE(p.withinAreaBool);
    zone.on_trigger_exit(hit);
    EXPECT_EQ(p.parkingValue, 1);
    EXPECT_FALSE(p.withinAreaBool);
    EXPECT_EQ(p.timer, 0);
}

TEST_F(Pickup, TheWalkingParamedicStartsTheBoarding) {
    auto& p = build();
    auto& walker = obj("Walker");
    // The boarding spot reacts to this tag alone, so the ambulance tagged "Player" passes through
    // it without effect.
    walker.set_tag("BackMan");
    auto& sit = animator(walker, {"Sit"});
    auto& spot = obj("BoardingSpot", site).add_component<game::OnTEnter>();
    spot.patOBJ.reset(&p);
    spot.backman.reset(&sit);

    engine::Collision car;
    car.other = ambulance;
    spot.on_trigger_enter(car);
    EXPECT_FALSE(p.timerBool);
    EXPECT_FALSE(sit.get_bool("Sit"));

    engine::Collision man;
    man.other = &walker;
    spot.on_trigger_enter(man);
    EXPECT_TRUE(p.timerBool);
    EXPECT_TRUE(sit.get_bool("Sit"));
    // The phase runs on the shared clock from where it stands.
    p.timer = 1.0f;
    const int k = frames_until([&] { return shown(p.camera1); });
    EXPECT_NEAR(k, 42, 1);
}

TEST_F(Pickup, GuideArrowsWaitOnlyInLevel2) {
    // before is written into the static flag by hand, and after is what it must hold once
    // departure begins. The flag turns on in Level2, stays off in Level3, and one that is already
    // on stays on in Level2B.
    struct Case {
        const char* scene;
        bool before;
        bool after;
    } cases[] = {{"Level2", false, true}, {"Level3", false, false}, {"Level2B", true, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.scene);
        TearDown();
        SetUp();
        EXPECT_FALSE(game::patientIN::ArrowOn);  // every engine starts clean
        name_scene(c.scene);
        auto& p = build();
        // Set after build(), when the component has already started, so its start cannot overwrite
        // the value.
        game::patientIN::ArrowOn = c.before;
        p.WithinArea();
        frames_until([&] { return p.timerBool2; });
        EXPECT_EQ(game::patientIN::ArrowOn, c.after);
    }
}

TEST_F(Pickup, SoundIsPausedUnlessTurnedOn) {
    // Only the value 1 gives sound. An unwritten preference, 0 and any other number such as 2
    // leave the audio paused, so the component cannot simply test for non-zero.
    struct Case {
        int vol;  // -1: never written
        bool paused;
    } cases[] = {{-1, true}, {0, true}, {1, false}, {2, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.vol);
        TearDown();
        SetUp();
        if (c.vol >= 0) set_pref("vol", c.vol);
        build();
        EXPECT_EQ(audio_paused(), c.paused);
    }
}

TEST_F(Pickup, AFrozenGameHoldsTheSequence) {
    auto& p = build();
    p.WithinArea();
    // At time scale 0 the five seconds of frames bring no game time, so neither the scheduled
    // calls nor the shared clock may advance. Once the scale is 1 again the freeze still needs its
    // full 30 frames.
    eng().set_time_scale(0);
    seconds(5);
    EXPECT_FALSE(rb->is_kinematic);
    EXPECT_FALSE(left->get_bool("LDO"));
    EXPECT_EQ(p.timer, 0);
    eng().set_time_scale(1);
    const int k = frames_until([&] { return rb->is_kinematic; });
    EXPECT_NEAR(k, 30, 1);
}

}  // namespace
}  // namespace amb_test
