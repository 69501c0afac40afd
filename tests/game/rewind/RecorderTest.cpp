#include <functional>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/slider.h"
#include "game/rewind/OnTenter1.h"
#include "game/rewind/RewindObjectsTimeKeeper.h"
#include "game/rewind/TimeBody.h"
#include "game/rewind/TimeKeeper.h"
#include "tests/game/rewind/RewindFixture.h"

namespace rewind_test {
namespace {

using engine::physics::Rigidbody;
using game::TimeBody;
using game::TimeKeeper;

// Moves its object one unit along x every physics step, unless its TimeBody is
// playing back, so each recorded sample has its own position.
class StepMover : public engine::Component {
public:
    TimeBody* body = nullptr;
    void fixed_update() override {
        if (body && body->isRewinding) return;
        transform().set_position(transform().position() + glm::vec3(1, 0, 0));
    }
};

// Changes its body's velocity every frame, so recorded frames differ in
// both position and velocity.
class Accelerator : public engine::Component {
public:
    int frame = 0;
    void update() override {
        ++frame;
        if (auto* rb = get_component<Rigidbody>()) rb->set_velocity({0, 0, float(frame)});
    }
};

class Recorders : public RewindFixture {
protected:
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) eng().frame(eng().time().fixed_step);
    }
    engine::SceneObject& moving_body(const char* name) {
        auto& o = eng().create_object(name);
        o.add_component<Rigidbody>().use_gravity = false;
        return o;
    }
    int htd() { return eng().module<engine::PrefsStore>()->get_int("HTD"); }
};

TEST(TimeBodyLength, RoundsHalvesToEven) {
    struct Case {
        float record_time, step;
        int length;
    } cases[] = {
        {5, 0.02f, 250}, {2.5f, 1, 2},   {3.5f, 1, 4}, {1.25f, 0.5f, 2}, {0.75f, 0.5f, 2},
        {0, 0.02f, 0},   {-1, 0.02f, 0}, {5, 0, 0},    {2, 0.02f, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeBody::recordLength(c.record_time, c.step), c.length)
            << c.record_time << " s at " << c.step << " s per step";
}

// The record keeps R + 1 samples, newest first, whatever the designer set.
TEST_F(Recorders, TimeBodyKeepsRecordTimeOverStepPlusOneSamples) {
    struct Case {
        float record_time;
        std::size_t kept;
    } cases[] = {{5, 251}, {1, 51}, {0, 1}, {-2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record_time);
        auto& o = moving_body("Recorded");
        auto& mover = o.add_component<StepMover>();
        auto& tb = o.add_component<TimeBody>();
        tb.recordTime = c.record_time;
        mover.body = &tb;
        step(300);
        ASSERT_EQ(tb.pointsInTime.size(), c.kept);
        EXPECT_EQ(tb.pointsInTime.front().position, o.transform().position());
        EXPECT_FLOAT_EQ(tb.pointsInTime.back().position.x, float(300 - c.kept + 1));
        eng().destroy(o);
        step();
    }
}

// Recorded for 2 s at 50 steps per second, the body plays 100 steps back to
// where it was 2 s earlier, kinematic all along, then records anew.
TEST_F(Recorders, TimeBodyPlaysItsRecordBackwardsAndRecordsAgain) {
    auto& o = moving_body("Heli");
    auto& rb = *o.get_component<Rigidbody>();
    auto& mover = o.add_component<StepMover>();
    auto& tb = o.add_component<TimeBody>();
    mover.body = &tb;
    step(100);
    ASSERT_EQ(tb.pointsInTime.size(), 100u);
    ASSERT_FLOAT_EQ(o.transform().position().x, 100);

    rb.constraints = engine::physics::FreezeAll;
    tb.StartRewind();
    EXPECT_TRUE(tb.isRewinding);
    EXPECT_TRUE(rb.is_kinematic);
    EXPECT_EQ(htd(), 5);
    for (int k = 1; k <= 100; ++k) {
        step();
        ASSERT_FLOAT_EQ(o.transform().position().x, float(101 - k)) << "playback step " << k;
        ASSERT_TRUE(rb.is_kinematic);
        if (k == 50) {
            // A second request changes nothing but the saved flag.
            eng().module<engine::PrefsStore>()->set_int("HTD", 0);
            tb.StartRewind();
            EXPECT_EQ(htd(), 5);
            EXPECT_EQ(tb.pointsInTime.size(), 50u);
        }
    }
    EXPECT_TRUE(tb.pointsInTime.empty());
    step();  // the used-up record hands the body back to physics
    EXPECT_FALSE(tb.isRewinding);
    EXPECT_FALSE(rb.is_kinematic);
    EXPECT_EQ(rb.constraints, 0);
    EXPECT_FLOAT_EQ(o.transform().position().x, 1);
    step();
    ASSERT_EQ(tb.pointsInTime.size(), 1u);
    EXPECT_FLOAT_EQ(tb.pointsInTime.front().position.x, 2);
}

TEST_F(Recorders, TimeBodyRewindOnAnEmptyRecordStopsAtTheNextStep) {
    eng().set_time_scale(0);
    auto& o = moving_body("Empty");
    auto& rb = *o.get_component<Rigidbody>();
    auto& tb = o.add_component<TimeBody>();
    eng().frame(0.02);  // started, but no physics step while frozen
    ASSERT_TRUE(tb.pointsInTime.empty());
    tb.StartRewind();
    EXPECT_TRUE(rb.is_kinematic);
    eng().set_time_scale(1);
    step();
    EXPECT_FALSE(tb.isRewinding);
    EXPECT_FALSE(rb.is_kinematic);
    EXPECT_TRUE(tb.pointsInTime.empty());
    step();
    EXPECT_EQ(tb.pointsInTime.size(), 1u);
}

// The level controller's startrewind reaches the TimeBody started last.
TEST_F(Recorders, StartrewindPlaysTheLastStartedTimeBody) {
    load({{"Car", 0, 5}, {"Heli", 20, 3}});
    auto& first = object("Car").add_component<TimeBody>();
    frames(1);
    auto& last = object("Heli").add_component<TimeBody>();
    frames(30);
    EXPECT_EQ(TimeBody::instance_.get(), &last);
    eng().set_time_scale(0);
    level().startrewind();
    EXPECT_TRUE(last.isRewinding);
    EXPECT_FALSE(first.isRewinding);
    EXPECT_FLOAT_EQ(time_scale(), 1);
    EXPECT_EQ(htd(), 5);
}

// The crash flag, the clock and the last recorder are static: a new engine
// (a new run of the game, a new test) starts without them.
TEST_F(Recorders, StaticsStartCleanInANewEngine) {
    auto& tb = moving_body("Heli").add_component<TimeBody>();
    step();
    ASSERT_EQ(TimeBody::instance_.get(), &tb);
    game::OnTenter1::rewindBool = true;
    game::RewindObjectsTimeKeeper::CountTime = 3;
    engine::Engine fresh;
    EXPECT_FALSE(game::OnTenter1::rewindBool);
    EXPECT_EQ(game::RewindObjectsTimeKeeper::CountTime, 0);
    EXPECT_EQ(TimeBody::instance_.get(), nullptr);
}

class KeeperRecorders : public Recorders {
protected:
    struct Kept {
        engine::SceneObject* object;
        TimeKeeper* keeper;
        engine::ui::Slider* slider;
    };
    Kept recorded(int frames_run) {
        auto& o = moving_body("Kept");
        o.add_component<Accelerator>();
        auto& k = o.add_component<TimeKeeper>();
        auto& s = eng().create_object("Slider").add_component<engine::ui::Slider>();
        s.min_value = -10;
        s.max_value = 500;
        k.slider.reset(&s);
        frames(frames_run);
        return {&o, &k, &s};
    }
};

// Once full the record holds the last 99 frames and the count stays at 100;
// the body's constraints are cleared every frame.
TEST_F(KeeperRecorders, TimeKeeperKeepsTheLastFrames) {
    auto kept = recorded(150);
    auto& k = *kept.keeper;
    EXPECT_EQ(k.indexVal, 100);
    ASSERT_EQ(k.positionVal.size(), 99u);
    ASSERT_EQ(k.rotationVal.size(), 99u);
    ASSERT_EQ(k.velocityVal.size(), 99u);
    EXPECT_EQ(k.positionVal.back(), kept.object->transform().position());
    EXPECT_FLOAT_EQ(k.velocityVal.back().z, 150);
    EXPECT_FLOAT_EQ(k.velocityVal.front().z, 52);

    auto& rb = *kept.object->get_component<Rigidbody>();
    rb.constraints = engine::physics::FreezePosition;
    frames(1);
    EXPECT_EQ(rb.constraints, 0);
}

// A drag freezes the record and puts the body on the frame the slider picks;
// values at or below 0, or past the record, place nothing.
TEST_F(KeeperRecorders, DragingPlacesTheChosenFrame) {
    struct Case {
        float value;
        int index;
        bool places;
    } cases[] = {{10.7f, 10, true},  {1, 1, true},    {98.2f, 98, true}, {0, 0, false},
                 {-3.5f, -4, false}, {99, 99, false}, {250, 250, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto kept = recorded(150);
        auto& k = *kept.keeper;
        auto& rb = *kept.object->get_component<Rigidbody>();
        const auto before = kept.object->transform().position();
        const auto before_velocity = rb.velocity();
        kept.slider->value = c.value;
        k.Draging();
        EXPECT_TRUE(k.isRewinding);
        EXPECT_EQ(k.indexVal, c.index);
        if (c.places) {
            EXPECT_EQ(kept.object->transform().position(), k.positionVal[std::size_t(c.index)]);
            EXPECT_EQ(rb.velocity(), k.velocityVal[std::size_t(c.index)]);
        } else {
            EXPECT_EQ(kept.object->transform().position(), before);
            EXPECT_EQ(rb.velocity(), before_velocity);
        }
        // Frozen: later frames record nothing, and the same drag lands on the same frame.
        frames(20);
        EXPECT_EQ(k.positionVal.size(), 99u);
        if (c.places) {
            k.Draging();
            EXPECT_EQ(kept.object->transform().position(), k.positionVal[std::size_t(c.index)]);
        }
        eng().destroy(*kept.object);
        eng().destroy(kept.slider->object());
        frames(1);
    }
}

}  // namespace
}  // namespace rewind_test
