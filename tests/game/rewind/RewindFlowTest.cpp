#include <cmath>

#include "engine/core/log.h"
#include "game/rewind/OnTenter1.h"
#include "tests/game/rewind/RewindFixture.h"

namespace rewind_test {
namespace {

using game::OnTenter1;
using game::RewindObjectsTimeKeeper;

constexpr int kFreezeAll = 126;

class RewindFlow : public RewindFixture {
protected:
    // Runs until the rewind is armed again after a playback (or the level start).
    void wait_armed(int limit = 120) {
        for (int i = 0; i < limit && !level().SaveLastPos; ++i) frames(1);
        ASSERT_TRUE(level().SaveLastPos);
    }
    void expect_armed() {
        EXPECT_TRUE(level().SaveLastPos);
        EXPECT_FALSE(OnTenter1::rewindBool);
        EXPECT_FALSE(level().reverisssng);
        EXPECT_FLOAT_EQ(slider().value, 298);
        EXPECT_FLOAT_EQ(slider().max_value, 298);
        EXPECT_FALSE(shown("Canvas/RewindPlayBtn"));
        EXPECT_FALSE(shown("Canvas/RewindSlider"));
        EXPECT_FLOAT_EQ(time_scale(), 1);
    }
    void expect_waiting() {
        EXPECT_TRUE(shown("Canvas/RewindPlayBtn"));
        EXPECT_FALSE(shown("Canvas/RewindSlider"));
        EXPECT_FLOAT_EQ(time_scale(), 0);
        EXPECT_FALSE(level().SaveLastPos);
        EXPECT_TRUE(OnTenter1::rewindBool);
        EXPECT_EQ(body("Crate").constraints, kFreezeAll);
    }
    // Crash, detection, and the press of the rewind button.
    void crash_and_press() {
        crash();
        frames(1);
        expect_waiting();
        press_rewind();
        ASSERT_TRUE(level().reverisssng);
    }
};

// The whole road with the player's car driving into a real crash volume:
// frozen with the button up, each playback frame 5 slider steps back with the
// car on that recorded frame, the end when the slider runs out (one keeper
// never fills the shared clock), re-arming 1 s later and "reverse comp" 4 s
// after the end.
TEST_F(RewindFlow, OneKeeperCrashesIntoAVolumeAndResumesWhenTheSliderRunsOut) {
    Mover car_spec{"Car", 0, 5};
    car_spec.spin = 0.4f;
    load({car_spec}, 40);
    auto& car = keeper("Car");
    int frame = 0;
    while (!OnTenter1::rewindBool && frame < 600) frames(1), ++frame;
    ASSERT_TRUE(OnTenter1::rewindBool) << "the car never reached the crash volume";
    EXPECT_GT(frame, 400);

    frames(1);
    expect_waiting();
    EXPECT_EQ(car.indexVal, 298);
    const auto recorded = car.positionVal.size();
    const auto where = object("Car").transform().position();
    frames(30);
    expect_waiting();
    EXPECT_EQ(car.positionVal.size(), recorded) << "a keeper recorded while the rewind was pending";
    EXPECT_EQ(object("Car").transform().position(), where) << "the frozen game moved";

    engine::clear_log();
    press_rewind();
    ASSERT_TRUE(level().reverisssng);
    float expected_slider = 298;
    int n = 0;
    while (level().reverisssng && n < 100) {
        frames(1);
        ++n;
        expected_slider -= 5;
        if (!level().reverisssng) break;
        ASSERT_FLOAT_EQ(slider().value, expected_slider) << "frame " << n;
        ASSERT_EQ(car.indexVal, int(expected_slider));
        ASSERT_EQ(object("Car").transform().local_position(), expected_frame(car, car.indexVal)) << "frame " << n;
        const glm::vec3 angles = object("Car").transform().local_euler_angles();
        const glm::vec3 want = expected_angles(car, car.indexVal);
        ASSERT_NEAR(std::remainder(angles.y - want.y, 360.0f), 0, 1e-3) << "frame " << n;
        ASSERT_FLOAT_EQ(time_scale(), 1);
    }
    EXPECT_EQ(n, 56) << "the slider drops from 298 to 18 in 56 frames";
    EXPECT_EQ(count_log("Rewind Clicked"), 56);
    EXPECT_EQ(count_log("Slider Increased"), 1);
    EXPECT_FALSE(OnTenter1::rewindBool);
    EXPECT_FLOAT_EQ(slider().value, 298);
    EXPECT_FALSE(shown("Canvas/RewindPlayBtn"));
    EXPECT_FALSE(level().SaveLastPos) << "re-arming waits a second";
    EXPECT_EQ(body("Crate").constraints, kFreezeAll);

    frames(58);
    EXPECT_FALSE(level().SaveLastPos);
    frames(4);
    expect_armed();
    EXPECT_EQ(body("Crate").constraints, 0);

    EXPECT_EQ(count_log("reverse comp"), 0);
    frames(240 - 62 - 2);
    EXPECT_EQ(count_log("reverse comp"), 0);
    frames(4);
    EXPECT_EQ(count_log("reverse comp"), 1);
}

// The second rewind body is held from the crash until the rewind is armed
// again, through the playback's running physics: the speed it crashed at
// must not carry it on meanwhile.
TEST_F(RewindFlow, TheHeldBodyStaysWhereTheCrashCaughtItUntilReArmed) {
    load({{"Car", 0, 5}});
    frames(120);
    body("Crate").set_velocity({0, 0, 8});
    frames(10);
    crash_and_press();
    const glm::vec3 held = object("Crate").transform().position();
    play_back();
    EXPECT_FALSE(level().SaveLastPos);
    for (int i = 0; i < 120 && !level().SaveLastPos; ++i) {
        frames(1);
        if (body("Crate").constraints != kFreezeAll) break;
        ASSERT_LT(glm::distance(object("Crate").transform().position(), held), 1e-3f) << "frame " << i;
    }
    wait_armed();
    EXPECT_EQ(body("Crate").constraints, 0);
}

// Each keeper adds its frame time to the shared clock, so two keepers end the
// playback after about 31 frames, near slider 143, and both stay on the frame
// they were last placed at.
TEST_F(RewindFlow, TwoKeepersEndWhenTheSharedClockReachesOneSecond) {
    load({{"Car", 0, 5}, {"Heli", 20, 3}});
    frames(400);
    crash_and_press();
    float last = 0;
    const int n = play_back(&last);
    EXPECT_GE(n, 31);
    EXPECT_LE(n, 32);
    EXPECT_FLOAT_EQ(last, 298 - 5 * (n - 1)) << "the slider after the last full playback frame";
    EXPECT_GE(RewindObjectsTimeKeeper::CountTime, 1.0f);
    EXPECT_FALSE(OnTenter1::rewindBool);
    wait_armed();
    frames(4 * 60);
    EXPECT_EQ(count_log("reverse comp"), 1);
    EXPECT_NEAR(RewindObjectsTimeKeeper::CountTime, 0, 0.05);
}

// Rewinds are unlimited: the tenth crash offers and plays like the first. (The
// clock's float remainder can shift a later playback by one frame.)
TEST_F(RewindFlow, TheTenthCrashBehavesLikeTheFirst) {
    load({{"Car", 0, 5}, {"Heli", 20, 3}});
    frames(400);
    int first = -1;
    for (int round = 1; round <= 10; ++round) {
        SCOPED_TRACE(round);
        crash_and_press();
        const int n = play_back();
        if (first < 0) first = n;
        EXPECT_NEAR(n, first, 1);
        EXPECT_GE(n, 31);
        EXPECT_LE(n, 32);
        EXPECT_FALSE(OnTenter1::rewindBool);
        frames(5 * 60);
        expect_armed();
    }
    EXPECT_EQ(count_log("reverse comp"), 10);
}

// The clock is only wound back by ReverseOn, 4 s after an end: a playback
// started before that finds it still at 1 and ends in its first frame.
// Crashing again within 4 s of a rewind: the first playback's ReverseOn is
// still pending. The second playback runs as long as the first, both when it
// starts with that ReverseOn still to come and when it falls in its middle.
TEST_F(RewindFlow, ASecondPlaybackBeforeReverseOnRunsToItsEnd) {
    struct Case {
        const char* name;
        int frames_after_arming;  // from 60: the ReverseOn lands mid-playback
    } cases[] = {{"at once", 0}, {"ReverseOn during the playback", int(2.9 * 60)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        load({{"Car", 0, 5}, {"Heli", 20, 3}});
        frames(400);
        crash_and_press();
        const int first = play_back();
        ASSERT_GE(first, 31);
        wait_armed();
        frames(c.frames_after_arming);
        crash_and_press();
        EXPECT_NEAR(play_back(), first, 1);
        EXPECT_FALSE(OnTenter1::rewindBool);
        EXPECT_FLOAT_EQ(slider().value, 298);
        frames(5 * 60);
        EXPECT_EQ(count_log("reverse comp"), 2);
        EXPECT_FALSE(level().reverisssng);
        // The wound-back clock lets a third playback run its full length too.
        wait_armed();
        crash_and_press();
        EXPECT_NEAR(play_back(), first, 1);
    }
}

// While the rewind re-arms, a crash stops the recording at once but is only
// offered once DElayPlay has armed the rewind again.
TEST_F(RewindFlow, ACrashDuringArmingIsDetectedOnlyAfterDElayPlay) {
    load({{"Car", 0, 5}, {"Heli", 20, 3}});
    frames(400);
    crash_and_press();
    play_back();
    ASSERT_FALSE(level().SaveLastPos);
    crash();
    const auto recorded = keeper("Car").positionVal.size();
    int waited = 0;
    while (!level().SaveLastPos && waited < 120) {
        frames(1);
        ++waited;
        if (level().SaveLastPos) break;
        ASSERT_FALSE(shown("Canvas/RewindPlayBtn")) << "offered before re-arming, frame " << waited;
        ASSERT_FLOAT_EQ(time_scale(), 1);
    }
    EXPECT_NEAR(waited, 60, 2);
    EXPECT_EQ(keeper("Car").positionVal.size(), recorded) << "recorded with a crash pending";
    frames(1);
    expect_waiting();
}

// The crash flag is static and outlives the scene: leaving the level while
// the rewind is offered clears it before the next scene starts.
TEST_F(RewindFlow, LeavingTheLevelWhileWaitingClearsTheCrash) {
    load({{"Car", 0, 5}});
    frames(120);
    crash();
    frames(1);
    expect_waiting();
    level().MainMenu();
    EXPECT_FALSE(OnTenter1::rewindBool);
    EXPECT_FLOAT_EQ(time_scale(), 1);
    frames(2);
    EXPECT_FALSE(OnTenter1::rewindBool);
}

// A keeper whose record is shorter than the slider shows the frame 35 before
// its newest until the slider comes within its record; one with fewer than
// 35 frames is left where it is.
TEST_F(RewindFlow, ShortRecordsFallBackOrAreSkipped) {
    load({{"Car", 0, 5}, {"Late", 20, 4, false}, {"Tiny", 40, 2, false}});
    frames(400);
    // Keepers that join late, as objects spawned during the level would.
    auto add_keeper = [&](const char* name) -> RewindObjectsTimeKeeper& {
        auto& k = object(name).add_component<RewindObjectsTimeKeeper>();
        level().RewindObj.emplace_back(&k);
        return k;
    };
    auto& late = add_keeper("Late");
    frames(180);
    auto& tiny = add_keeper("Tiny");
    frames(20);
    crash_and_press();
    ASSERT_EQ(late.positionVal.size(), 200u);
    ASSERT_LT(tiny.positionVal.size(), 35u);
    const float tiny_z = object("Tiny").transform().position().z;
    int n = 0;
    while (level().reverisssng && n < 60) {
        frames(1);
        ++n;
        if (!level().reverisssng) break;
        const int index = late.indexVal;
        const auto want = index < 200 ? late.positionVal[std::size_t(index)] : late.positionVal[165];
        ASSERT_EQ(object("Late").transform().local_position(), want) << "frame " << n << ", index " << index;
        ASSERT_GE(object("Tiny").transform().position().z, tiny_z) << "the short keeper was moved back";
    }
    EXPECT_GE(n, 20) << "the slider never came within the late keeper's record";
}

// Crash volumes react to the player's vehicle only; anything else passes through.
TEST_F(RewindFlow, CrashVolumesReactOnlyToThePlayer) {
    struct Case {
        const char* tag;
        bool crashes;
    } cases[] = {{"Player", true}, {"Untagged", false}, {"Heli", false}, {"BackMan", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        load({{"Car", 0, 10, true, c.tag}}, 6);
        frames(60);
        EXPECT_EQ(OnTenter1::rewindBool, c.crashes);
        EXPECT_EQ(shown("Canvas/RewindPlayBtn"), c.crashes);
        if (!c.crashes) {
            EXPECT_GT(object("Car").transform().position().z, 8.0f) << "the car did not pass the volume";
        }
        OnTenter1::rewindBool = false;
    }
}

}  // namespace
}  // namespace rewind_test
