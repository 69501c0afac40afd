/*
 * Runs the helicopter levels' scripted moments in small scenes and checks which objects end up
 * shown, moved or reparented. Where a test needs more than the fixture's scene, it gives load() a
 * function that adds objects to the JSON, and it then lets time pass or moves a tagged body into a
 * trigger volume. Bodies are created after the load and moved later, so the test picks the moment
 * of entry. Delays are checked from both sides, shortly before and shortly after the expected
 * second.
 */
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/helicopter/AutoRunHeli.h"
#include "game/helicopter/HeliAnimScript.h"
#include "game/helicopter/newHelilevel1.h"
#include "tests/game/helicopter/HeliFixture.h"

namespace heli_test {
namespace {

using nlohmann::json;

json plain(const std::string& name, bool active = true) { return json{{"name", name}, {"active", active}}; }

json trigger_box(glm::vec3 size) {
    return {{"type", "BoxCollider"}, {"fields", {{"is_trigger", true}, {"size", {size.x, size.y, size.z}}}}};
}

// A free body with this tag, for entering triggers.
engine::SceneObject& tagged_body(engine::Engine& e, const std::string& name, const std::string& tag) {
    auto& o = e.create_object(name);
    o.set_tag(tag);
    // Without gravity the body stays where the test puts it and cannot fall into or out of a
    // trigger between steps.
    o.add_component<engine::physics::Rigidbody>().use_gravity = false;
    o.add_component<engine::physics::BoxCollider>();
    // Parked far from the triggers these tests use, which lie at z 50 to 100 and at y 50 or lower,
    // so nothing is entered until the test moves it.
    o.transform().set_position({0, 200, 200});
    return o;
}

void add_cutscene(json& scene) {
    auto& objects = scene["objects"];
    // The animated helicopter, its camera and the flyable one all start inactive, so seeing one
    // shown later proves that the sequence switched it on.
    objects.push_back({{"prefab", "cutscene_heli"}, {"name", "AnimHeli"}, {"active", false}, {"position", {80, 0, 0}}});
    objects.push_back(plain("HeliViewCam", false));
    objects.push_back(plain("RealHeli", false));
    objects.push_back({{"name", "Distin_1"}, {"position", {5, 1, 7}}});
    // Starts kinematic, so the hand-over test can see the moment the car is released.
    objects.push_back({{"name", "PlayerCar"},
                       {"position", {-40, 1, -40}},
                       {"components",
                        {{{"type", "Rigidbody"}, {"fields", {{"is_kinematic", true}, {"use_gravity", false}}}},
                         {{"type", "BoxCollider"}}}}});
    objects.push_back({{"name", "CutScene"},
                       {"position", {0, 50, 100}},
                       {"components",
                        {trigger_box({6, 6, 6}),
                         {{"type", "HeliAnimScript"},
                          {"fields",
                           {{"Helicopter", "AnimHeli"},
                            {"HeliViewCmera", "HeliViewCam"},
                            {"MainCamera", "Camera"},
                            {"realhelicptr", "RealHeli"},
                            {"Distin_1", "Distin_1"},
                            {"player", "PlayerCar"}}}}}}});
}

class Cutscene : public HeliFixture {
protected:
    engine::physics::Rigidbody& car() { return *obj("PlayerCar").get_component<engine::physics::Rigidbody>(); }
    // Takes an absolute time on the engine's unscaled clock. It runs whole frames, so it may
    // overshoot by part of a frame, and it returns at once if that time has already passed.
    void until(double seconds) {
        while (eng().time().unscaled_time < seconds) frames(1);
    }
};

TEST_F(Cutscene, OpeningHoldsThePlayerAndStartsTheArrivalOnce) {
    load(6, add_cutscene);
    EXPECT_TRUE(shown("AnimHeli"));
    EXPECT_TRUE(shown("HeliViewCam"));
    EXPECT_FALSE(shown("Camera"));
    EXPECT_EQ(car().constraints, 126);
    auto* animator = obj("AnimHeli").get_component<engine::anim::Animator>();
    until(2.9);
    EXPECT_FALSE(animator->enabled());
    until(3.1);
    EXPECT_TRUE(animator->enabled());

    // Hidden and shown again: the opening does not repeat.
    obj("HeliViewCam").set_active(false);
    // The camera is hidden and the constraints are cleared by hand first. A second opening would
    // show the one and set the other again, so both checks below would notice it.
    car().constraints = 0;
    obj("CutScene").set_active(false);
    frames(1);
    obj("CutScene").set_active(true);
    frames(1);
    EXPECT_FALSE(shown("HeliViewCam"));
    EXPECT_EQ(car().constraints, 0);
}

TEST_F(Cutscene, HandOverToTheFlyableHelicopterMovesTheDestinationByLevel) {
    struct Case {
        int build_index;
        float height;
    };
    // Index 6 is the control: its height of 1 is the one add_cutscene gave the marker Distin_1, so
    // there the hand-over must leave it alone.
    for (Case c : {Case{10, 91.47f}, Case{11, 71.56f}, Case{6, 1.0f}}) {
        SCOPED_TRACE(c.build_index);
        load(c.build_index, add_cutscene);
        auto& marker = tagged_body(eng(), "AccidentView", "heliAccidentview");
        // Times are counted from just before the entry, so whatever the load and earlier rows used
        // up does not shift the one and three second marks.
        const double t0 = eng().time().unscaled_time;
        marker.transform().set_position({0, 50, 100});
        steps(1);
        EXPECT_EQ(car().constraints, 0);
        until(t0 + 0.9);
        EXPECT_TRUE(shown("HeliViewCam"));
        until(t0 + 1.1);
        EXPECT_FALSE(shown("HeliViewCam"));
        EXPECT_TRUE(shown("Camera"));
        EXPECT_TRUE(shown("AnimHeli"));
        // The hand-over has two stages. After one second only the cameras swap; the car stays
        // kinematic and the animated helicopter stays visible until the second stage, at three
        // seconds.
        EXPECT_TRUE(car().is_kinematic);
        until(t0 + 3.1);
        EXPECT_FALSE(shown("AnimHeli"));
        EXPECT_TRUE(shown("RealHeli"));
        EXPECT_FALSE(car().is_kinematic);
        const glm::vec3 p = obj("Distin_1").transform().position();
        EXPECT_NEAR(p.y, c.height, 1e-3f);
        // Only the height may change, so x and z must still be the 5 and 7 from add_cutscene.
        EXPECT_NEAR(p.x, 5, 1e-4f);
        EXPECT_NEAR(p.z, 7, 1e-4f);
    }
}

// ---- helipad, auto throttle, airlift parenting -----------------------------------------

class Pads : public HeliFixture {};

TEST_F(Pads, HelipadAnimationStartsWhenThePlayerArrives) {
    load(6, [](json& s) {
        s["objects"].push_back({{"prefab", "helipad"},
                                {"position", {0, 0, 60}},
                                {"components", {{{"type", "heli_pad_anim"}, {"fields", {{"HeliPad", "Helipad"}}}}}}});
    });
    auto* animator = obj("Helipad").get_component<engine::anim::Animator>();
    ASSERT_FALSE(animator->enabled());
    // The wrong tag has to come first. Once the player has started the animator it is already
    // enabled, and a stranger's entry would prove nothing.
    auto& other = tagged_body(eng(), "Stranger", "Heli");
    other.transform().set_position({0, 2, 60});
    steps(3);
    EXPECT_FALSE(animator->enabled());
    auto& car = tagged_body(eng(), "Car", "Player");
    car.transform().set_position({1, 2, 61});
    steps(2);
    EXPECT_TRUE(animator->enabled());
}

TEST_F(Pads, AutoThrottleGoesToOneAfterFiveSecondsUnlessDisabledBefore) {
    for (bool disable : {false, true}) {
        SCOPED_TRACE(disable);
        load(6);
        auto& auto_run = obj("Canvas/Heli_speedThrotle").add_component<game::AutoRunHeli>();
        // Lets the component run one frame before it is disabled, so the second row covers a
        // countdown already under way.
        frames(1);
        if (disable) auto_run.set_enabled(false);
        // At 60 frames a second this makes 241 frames, about 4.02 s, which is still too early. The
        // 62 frames that follow bring it to 303, about 5.05 s, just past the five seconds.
        frames(4 * 60);
        EXPECT_EQ(throttle().value, 0.0f);
        frames(62);
        EXPECT_EQ(throttle().value, disable ? 0.0f : 1.0f);
    }
}

TEST_F(Pads, AirliftPiecesAreReparentedByTag) {
    load(6, [](json& s) {
        s["objects"].push_back(plain("RealHeli", false));
        s["objects"].push_back(plain("HeliCanvas"));
        s["objects"].push_back(plain("SliderObj"));
        s["objects"].push_back(
            {{"name", "Holder"},
             {"position", {10, 0, 0}},
             {"children",
              {{{"name", "Hook"},
                {"position", {0, 5, 50}},
                {"components",
                 {trigger_box({4, 4, 4}),
                  {{"type", "newHelilevel1"},
                   {"fields",
                    {{"RealHeli", "RealHeli"}, {"HeliCanvas", "HeliCanvas"}, {"Slider", "SliderObj"}}}}}}}}}});
    });
    auto& piece = tagged_body(eng(), "Piece", "heliAccidentview");
    piece.transform().set_position({10, 5, 50});
    steps(2);
    EXPECT_EQ(piece.transform().parent_object(), &obj("RealHeli"));
    EXPECT_TRUE(shown("RealHeli"));
    EXPECT_NEAR(glm::distance(piece.transform().position(), glm::vec3(10, 5, 50)), 0.0f, 0.05f);

    auto& back = tagged_body(eng(), "Back", "BackMan");
    // Emptied just before the second entry, so the lines searched below cannot come from the first
    // one.
    engine::clear_log();
    back.transform().set_position({10, 5, 50});
    steps(2);
    auto& hook = obj("Hook");
    EXPECT_EQ(hook.transform().parent(), nullptr);
    // Detaching must keep the place in the world. Had only the local position been kept, the hook
    // would sit at (0, 5, 50), ten units away.
    EXPECT_NEAR(glm::distance(hook.transform().position(), glm::vec3(10, 5, 50)), 0.0f, 1e-3f);
    const auto lines = engine::log_texts();
    const auto before = std::find(lines.begin(), lines.end(), "before touched");
    ASSERT_NE(before, lines.end());
    // The search starts at the first message, so this passes only if the second one was logged
    // after it.
    EXPECT_NE(std::find(before, lines.end(), "helipad touched"), lines.end());

    hook.get_component<game::newHelilevel1>()->Offcontrol();
    EXPECT_FALSE(shown("HeliCanvas"));
    EXPECT_FALSE(shown("SliderObj"));
}

}  // namespace
}  // namespace heli_test
