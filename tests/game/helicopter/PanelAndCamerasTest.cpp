/*
 * Checks the control panel, the rotors and the two camera helpers. Panel tests load a level,
 * subscribe to KeyPressed and record the command list raised on each physics step; they then press
 * keys or buttons, clear the record and run one step to see what that input alone produces. Rotor
 * and camera tests load no scene: they add a component to a bare object, run frames and compare
 * the resulting rotation or position.
 */
#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/input/key_codes.h"
#include "engine/input/touch_button.h"
#include "game/helicopter/ControlPanel.h"
#include "game/helicopter/FollowTargetCamera.h"
#include "game/helicopter/HeliRotorController.h"
#include "game/helicopter/LookAtTargetController.h"
#include "tests/game/helicopter/HeliFixture.h"

namespace heli_test {
namespace {

namespace key = engine::input::key;
using game::PressedKeyCode;

class Panel : public HeliFixture {
protected:
    // The panel exists only once a scene is loaded, so the subscription comes last. It belongs to
    // that panel: a test that loads again has to subscribe again.
    void SetUp() override {
        HeliFixture::SetUp();
        load(6);
        panel().KeyPressed.subscribe([this](const std::vector<PressedKeyCode>& keys) { seen.push_back(keys); });
    }
    game::ControlPanel& panel() { return *obj("HelicopterModel").get_component<game::ControlPanel>(); }
    engine::audio::AudioSource& music() { return *obj("Sounds/Music").get_component<engine::audio::AudioSource>(); }
    // One entry per raise, holding the commands held in that step; an empty entry is a raise with
    // nothing held.
    std::vector<std::vector<PressedKeyCode>> seen;
};

TEST_F(Panel, RaisesOncePerPhysicsStepAlsoWhenNothingIsHeld) {
    // The extra millisecond keeps rounding from losing the third step. The leftover and the later
    // quarter step add up to about 0.006 s, less than one 0.02 s step, so that frame raises
    // nothing.
    eng().frame(3 * step() + 0.001);
    ASSERT_EQ(seen.size(), 3u);
    for (auto& keys : seen) EXPECT_TRUE(keys.empty());
    // A frame without a physics step raises nothing.
    seen.clear();
    eng().frame(step() / 4);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Panel, HeldKeysArriveInAscendingCommandOrderWhateverThePressOrder) {
    // A step after each press makes the panel see the keys arrive one at a time, in an order
    // unlike the expected one.
    for (int k : {key::E, key::W, key::Space, key::A}) {
        input().key_event(k, true);
        steps(1);
    }
    // Drops the lists from the build-up, leaving the one step in which all four keys are held.
    seen.clear();
    steps(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::vector<PressedKeyCode>{PressedKeyCode::SpeedUpPressed, PressedKeyCode::ForwardPressed,
                                                    PressedKeyCode::LeftPressed, PressedKeyCode::TurnRightPressed}));
}

TEST_F(Panel, OnScreenButtonsCountAsHeldKeys) {
    auto* button = obj("Canvas/Heli_speedThrotle/FlightButtons/TurnLeft").get_component<engine::input::TouchButton>();
    ASSERT_NE(button, nullptr);
    button->press();
    seen.clear();
    steps(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::vector<PressedKeyCode>{PressedKeyCode::TurnLeftPressed});
}

TEST_F(Panel, BindingsAreTakenAtWakeUp) {
    load(6, [](nlohmann::json& s) {
        entry(s, "helicopter")["components"].push_back({{"type", "ControlPanel"}, {"fields", {{"Forward", 105}}}});
    });
    panel().KeyPressed.subscribe([this](const std::vector<PressedKeyCode>& keys) { seen.push_back(keys); });
    // The table is in command order, so the level's 105 (I) sits in the third slot, the one for
    // Forward.
    EXPECT_EQ(panel().keyCodes, (std::vector<int>{32, 99, 105, 115, 97, 100, 113, 101}));
    // W is pressed next and must produce nothing, because the lookup uses the table and not this
    // field.
    panel().Forward = key::W;  // too late: the table is built
    input().key_event(key::W, true);
    seen.clear();
    steps(1);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.back().empty());
}

TEST_F(Panel, ALevelsOwnKeysStillWorkOnTopOfThePlayersMap) {
    // The level moves Forward to I (no action of its own) and Back to Q (the
    // turn-left key); the player has put turn left on O and forward on T.
    load(6, [](nlohmann::json& s) {
        entry(s, "helicopter")["components"].push_back(
            {{"type", "ControlPanel"}, {"fields", {{"Forward", 105}, {"Back", 113}}}});
    });
    // Bound after loading, so the panel has to consult the player's map while running and not just
    // at wake-up.
    input().action_map().bind_key("heli.turn_left", key::O);
    input().action_map().bind_key("heli.forward", key::T);
    panel().KeyPressed.subscribe([this](const std::vector<PressedKeyCode>& keys) { seen.push_back(keys); });
    struct Case {
        int key;
        std::vector<PressedKeyCode> want;
    };
    const Case cases[] = {
        {key::I, {PressedKeyCode::ForwardPressed}},                                // the level's own key, as it stands
        {key::O, {PressedKeyCode::BackPressed, PressedKeyCode::TurnLeftPressed}},  // Q's action, on the player's key
        {key::Q, {}},                                                              // Q itself no longer names it
        {key::T, {}},  // the player's forward key: the level moved Forward away
    };
    for (auto& c : cases) {
        input().key_event(c.key, true);
        seen.clear();
        steps(1);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.want) << c.key;
        // Released, with a step to take effect, so that one case's key is not still held in the
        // next.
        input().key_event(c.key, false);
        steps(1);
    }
}

TEST_F(Panel, MusicKeyOnlySwitchesTheMusicOn) {
    ASSERT_EQ(music().volume, 0.0f);
    input().key_event(key::M, true);
    steps(1);
    EXPECT_EQ(music().volume, 1.0f);
    EXPECT_TRUE(music().is_playing());
    // Held on, and pressed again later: the music goes on where it is.
    frames(60);
    // Taken after a second of play. A restart would put the position back near zero, so the later
    // comparison catches it.
    const double played = music().time();
    EXPECT_GT(played, 0.5);
    // The key has to be seen released for a frame or two, or the next event would not count as a
    // new press.
    input().key_event(key::M, false);
    frames(2);
    input().key_event(key::M, true);
    frames(2);
    EXPECT_GE(music().time(), played);
    EXPECT_EQ(music().volume, 1.0f);
}

class Rotor : public HeliFixture {};

// RotarSpeed with an argument stores the value and without one reads it back: 5000 is held to
// 3000, -10 to 0, and the upper limit itself passes unchanged.
TEST_F(Rotor, SpeedIsClampedToItsRange) {
    auto& o = eng().create_object("Rotor");
    auto& r = o.add_component<game::HeliRotorController>();
    struct Case {
        float in, stored;
    };
    for (Case c : {Case{5000, 3000}, Case{-10, 0}, Case{1200, 1200}, Case{3000, 3000}}) {
        r.RotarSpeed(c.in);
        EXPECT_EQ(r.RotarSpeed(), c.stored) << c.in;
    }
}

// The chosen angle is replaced, not added to. Spinning about X for half a second at 90 degrees per
// second gives 45, not the starting 10 plus 45.
TEST_F(Rotor, SpinsAboutTheChosenAxisKeepingTheOtherAngles) {
    using Axis = game::HeliRotorController::Axis;
    struct Case {
        Axis axis;
        glm::vec3 expected;
    };
    // Start angles (10, 20, 30); 90 degrees per second for half a second.
    for (Case c : {Case{Axis::X, {45, 20, 30}}, Case{Axis::Y, {10, 45, 30}}, Case{Axis::Z, {10, 20, 45}}}) {
        SCOPED_TRACE(int(c.axis));
        auto& o = eng().create_object("Rotor");
        o.transform().set_local_euler_angles({10, 20, 30});
        auto& r = o.add_component<game::HeliRotorController>();
        r.RotateAxis = c.axis;
        // Lets the component start up before the speed is set, with no time passing that could
        // turn it.
        frames(1, 0);
        r.RotarSpeed(90);
        frames(30);
        const glm::quat want = engine::quat_from_euler_degrees(c.expected);
        // A quaternion and its negative are the same rotation, hence the absolute value. The limit
        // allows an error of about 1.6 degrees.
        EXPECT_GT(std::abs(glm::dot(o.transform().local_rotation(), want)), 0.9999f);
    }
}

class Cameras : public HeliFixture {};

// Pitched by 90 degrees either way, the target's forward is vertical and has no horizontal
// heading, so the rig falls back to +z.
TEST_F(Cameras, FollowRigTakesTheTargetsHeadingOrWorldForwardWhenItPointsStraightUp) {
    struct Case {
        glm::vec3 target_euler;
        glm::vec3 heading;
    };
    for (Case c : {Case{{0, 90, 0}, {1, 0, 0}}, Case{{-90, 0, 0}, {0, 0, 1}}, Case{{90, 0, 0}, {0, 0, 1}}}) {
        auto& target = eng().create_object("Target");
        target.transform().set_position({0, 0, 50});
        target.transform().set_euler_angles(c.target_euler);
        auto& rig = eng().create_object("Rig");
        // Facing -x matches none of the expected headings, so the rig has to turn in every case.
        rig.transform().set_euler_angles({0, -90, 0});
        auto& follow = rig.add_component<game::FollowTargetCamera>();
        follow.Target.reset(&target);
        // The rig closes in gradually; four seconds let position and heading settle within the
        // tolerances.
        steps(200);
        const glm::vec3 f = rig.transform().forward();
        EXPECT_NEAR(glm::distance(f, c.heading), 0.0f, 1e-3f) << c.target_euler.x << " " << c.target_euler.y;
        EXPECT_NEAR(glm::distance(rig.transform().position(), target.transform().position()), 0.0f, 1e-2f);
        // Both objects go before the next pass, which creates new ones under the same names.
        eng().destroy(target);
        eng().destroy(rig);
        frames(1, 0);
    }
}

TEST_F(Cameras, LookAtFacesItsTargetAtOnceOrGlidesAndKeepsStillWithoutOne) {
    auto& target = eng().create_object("Target");
    target.transform().set_position({10, 0, 0});
    auto& arrow = eng().create_object("Arrow");
    auto& look = arrow.add_component<game::LookAtTargetController>();

    frames(5);
    // glm takes w first, so this is the identity rotation the arrow was created with.
    EXPECT_EQ(arrow.transform().rotation(), glm::quat(1, 0, 0, 0));  // no target: untouched

    look.Target.reset(&target);
    frames(1);  // smooth: part of the way only
    const glm::vec3 part = arrow.transform().forward();
    EXPECT_GT(part.x, 0.01f);
    // Starting from +z, a z above 0.5 means it has turned less than 60 of the 90 degrees towards
    // the target.
    EXPECT_GT(part.z, 0.5f);
    frames(120);
    EXPECT_NEAR(glm::distance(arrow.transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-3f);

    look.smooth = false;
    // Directly behind the arrow, so reaching it in one frame shows that no smoothing is left.
    target.transform().set_position({0, 0, -10});
    frames(1);
    EXPECT_NEAR(glm::distance(arrow.transform().forward(), glm::vec3(0, 0, -1)), 0.0f, 1e-3f);

    // Target still refers to the destroyed object. The arrow must treat that like having no target
    // and keep its last heading.
    eng().destroy(target);
    frames(2);
    EXPECT_NEAR(glm::distance(arrow.transform().forward(), glm::vec3(0, 0, -1)), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace heli_test
