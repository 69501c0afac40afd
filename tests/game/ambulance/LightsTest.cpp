// Warning lights, the D/R lever and the two gear layouts of the ambulance HUD.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/anim/animator.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_module.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ambulance/AmbulanceLights.h"
#include "game/ambulance/AmbulanceRotationChange.h"
#include "platform/vehicle/vehicle_controller.h"
#include "tests/game/ambulance/AmbulanceFixture.h"

namespace amb_test {
namespace {

using engine::SceneObject;
using platform::vehicle::VehicleController;

// Each test calls build() to set up one ambulance with its HUD, then drives the component by
// calling its methods directly or letting frames pass. The pointers belong to the engine's scene
// and go stale once TearDown runs, so a test that loops over cases must rebuild them after SetUp.
class Lights : public AmbulanceTest {
protected:
    VehicleController* car = nullptr;
    game::AmbulanceLights* lights = nullptr;
    // Kept in slot order, so indices 0 to 3 are light1 to light4 and indices 4 and 5 are light5
    // and light6. lit() relies on this split.
    std::vector<SceneObject*> lamps;  // of the first ambulance
    SceneObject* hud = nullptr;

    // Lamps hang under a Chassis child, so their path reads "<name>/Chassis/<lamp>". Both build()
    // and the second-ambulance test look them up by that path, so names and nesting must stay as
    // they are.
    SceneObject& ambulance(const std::string& name) {
        auto& a = obj(name);
        a.set_tag("Player");
        body(a);
        auto& chassis = obj("Chassis", &a);
        for (const char* l : {"True", "True (1)", "True (2)", "True (3)", "False", "False (1)"}) obj(l, &chassis);
        return a;
    }
    // Returns the Image rather than the object. Callers that need the object go back through
    // object(), and the tests read the position from the RectTransform added here.
    engine::ui::Image& button(const std::string& name, glm::vec2 at) {
        auto& o = obj(name, hud);
        auto& rt = o.add_component<engine::ui::RectTransform>();
        rt.anchored_position = at;
        return o.add_component<engine::ui::Image>();
    }
    // A negative allowgears leaves the preference unwritten, which is how a player who never chose
    // a mode is represented. The preference has to be stored before the closing frame, because the
    // component picks its layout from it when it starts.
    game::AmbulanceLights& build(int allowgears) {
        if (allowgears >= 0) set_pref("allowgears", allowgears);
        auto& a = ambulance("AMBULANCE 06");
        car = &a.add_component<VehicleController>();
        for (auto* l : {"True", "True (1)", "True (2)", "True (3)", "False", "False (1)"})
            lamps.push_back(eng().find_any(std::string("AMBULANCE 06/Chassis/") + l));
        hud = &obj("Controls");
        auto& l = obj("lights").add_component<game::AmbulanceLights>();
        lights = &l;
        // Pairs light1 to light6 with lamps[0] to lamps[5]. The lamps vector must therefore hold
        // this ambulance's lamps from index 0, with none left over from an earlier build.
        engine::Ref<SceneObject>* slots[] = {&l.light1, &l.light2, &l.light3, &l.light4, &l.light5, &l.light6};
        for (int i = 0; i < 6; ++i) slots[i]->reset(lamps[std::size_t(i)]);
        l.carObj.reset(car);
        auto& gears = obj("Gear_btns", hud);
        l.Gear_btns.reset(&gears);
        l.lever.reset(&animator(obj("Lever", &gears), {"D", "R"}));
        l.D.reset(&obj("D", &gears));
        l.D->add_component<engine::ui::Image>();
        l.R.reset(&obj("R", &gears));
        l.R->add_component<engine::ui::Image>();
        // Plain strings are enough as sprites here, since the tests only compare the Image's
        // sprite name with them.
        l.Ddim = "d_dim";
        l.DHig = "d_high";
        l.Rdim = "r_dim";
        l.RHig = "r_high";
        // The handbrake starts at (0, 0), a spot neither marker uses. Its position then tells
        // which layout was applied: (500, -200) for the side, (300, -250) for the middle, and (0,
        // 0) if nothing moved it.
        l.HandBrakeBtn.reset(&button("Handbrake", {0, 0}).object());
        l.BrakeBtn.reset(&button("Brake", {100, 0}).object());
        l.Handbrake_Side.reset(&button("Handbrake_Side", {500, -200}).object());
        l.HandBrake_Mid.reset(&button("HandBrake_Mid", {300, -250}).object());
        l.Autobtn.reset(&obj("Autobtn", hud));
        l.manualbtn.reset(&obj("manualbtn", hud));
        // One frame with no elapsed time lets the component start while its clock stays at zero,
        // so the timing tests can count frames from here.
        frames(1, 0);
        return l;
    }
    // Which group is lit: 'A' lights 1-4 only, 'B' lights 5-6 only, '?' otherwise.
    char lit() const {
        // Both flags start true and each lamp can only clear them. With all six lamps on, lamps 4
        // and 5 clear a and lamps 0 to 3 clear b, so the answer is '?' and not a group.
        bool a = true, b = true;
        for (int i = 0; i < 4; ++i)
            a = a && lamps[std::size_t(i)]->active_self(), b = b && !lamps[std::size_t(i)]->active_self();
        for (int i = 4; i < 6; ++i)
            a = a && !lamps[std::size_t(i)]->active_self(), b = b && lamps[std::size_t(i)]->active_self();
        return a ? 'A' : b ? 'B' : '?';
    }
    // Looks at the Image component and not at the object. The brake and handbrake buttons are
    // shown or hidden through their image, while the gear panel and mode indicators are switched
    // as whole objects.
    bool image_on(const engine::Ref<SceneObject>& o) { return o->get_component<engine::ui::Image>()->enabled(); }
    std::string sprite(const engine::Ref<SceneObject>& o) { return o->get_component<engine::ui::Image>()->sprite; }
    glm::vec2 where(const engine::Ref<SceneObject>& o) {
        return o->get_component<engine::ui::RectTransform>()->anchored_position;
    }
};

TEST_F(Lights, StartLayoutFollowsTheGearMode) {
    // A preference that was never written must behave like 0, automatic. The value 3 stands for a
    // mode the component does not know, so neither layout flag is set and the last branch checks
    // it.
    struct Case {
        int allowgears;  // -1: never chosen
        bool manual_layout;
        bool automatic_layout;
    } cases[] = {{-1, false, true}, {0, false, true}, {1, true, false}, {3, false, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.allowgears);
        // Every case needs a fresh engine, or the stored preference and the objects of the case
        // before would leak in. The framework's own SetUp and TearDown still pair up around the
        // loop.
        TearDown();
        SetUp();
        // build() appends to lamps, so without this the slots would be filled with pointers into
        // the scene just torn down.
        lamps.clear();
        auto& l = build(c.allowgears);
        if (c.manual_layout) {
            EXPECT_TRUE(l.Gear_btns->active_self());
            EXPECT_TRUE(image_on(l.HandBrakeBtn));
            EXPECT_FALSE(image_on(l.BrakeBtn));
            // Manual gears start in drive, which is 2, while automatic leaves gearValue at 0. The
            // lever tests below start from that 2.
            EXPECT_EQ(l.gearValue, 2);
            EXPECT_FALSE(l.Autobtn->active_self());
            EXPECT_TRUE(l.manualbtn->active_self());
            EXPECT_EQ(where(l.HandBrakeBtn), where(l.Handbrake_Side));
        } else if (c.automatic_layout) {
            EXPECT_FALSE(l.Gear_btns->active_self());
            EXPECT_TRUE(image_on(l.BrakeBtn));
            EXPECT_TRUE(l.Autobtn->active_self());
            EXPECT_FALSE(l.manualbtn->active_self());
            EXPECT_EQ(where(l.HandBrakeBtn), where(l.HandBrake_Mid));
            EXPECT_EQ(l.gearValue, 0);
        } else {
            // An unknown mode leaves the designer's layout alone.
            EXPECT_TRUE(l.Gear_btns->active_self());
            EXPECT_TRUE(l.Autobtn->active_self());
            EXPECT_TRUE(l.manualbtn->active_self());
            EXPECT_EQ(where(l.HandBrakeBtn), glm::vec2(0, 0));
        }
    }
}

TEST_F(Lights, AutomaticGearsNeverFlashAndTheLeverDoesNothing) {
    auto& l = build(0);
    // The group lit at the start does not matter, only that it stays the same. Four one-second
    // steps would span at least three flashes if the lamps were running.
    const auto before = lit();
    for (int i = 0; i < 4; ++i) {
        seconds(1);
        EXPECT_EQ(lit(), before);
    }
    l.gear();
    EXPECT_EQ(l.gearValue, 0);
    EXPECT_EQ(car->drive_selector, 2);
    EXPECT_FALSE(l.lever->get_bool("R"));
    EXPECT_GT(l.timer, 3.9f);  // the clock keeps running for a later switch
}

TEST_F(Lights, ManualGearsAlternateTheGroupsOncePerSecond) {
    auto& l = build(1);
    std::vector<int> flips;
    char last = lit();
    // With a flip about every 61 frames, changes fall near frames 61, 122, 183 and 244. The fifth
    // would come near 305, so a window of 250 frames holds exactly four.
    for (int f = 1; f <= 250; ++f) {
        frames(1);
        // The comma keeps both steps under the if: the frame number is stored and the new state
        // becomes the one to compare with.
        if (lit() != last) flips.push_back(f), last = lit();
    }
    ASSERT_EQ(flips.size(), 4u);
    EXPECT_EQ(lit(), 'B');  // first flash lit group A, so the fourth lights B
    EXPECT_NEAR(flips[0], 61, 1);
    for (std::size_t i = 1; i < flips.size(); ++i) EXPECT_NEAR(flips[i] - flips[i - 1], 61, 1);
    EXPECT_FALSE(l.oN);
}

TEST_F(Lights, SwitchingToManualFlashesOnTheNextFrame) {
    auto& l = build(0);
    // The clock also runs in automatic mode, so after three seconds it is already past the
    // one-second flash interval. That is why a single frame after the switch is enough to light
    // group A.
    seconds(3);
    const char before = lit();
    l.Manual_Gears();
    frames(1);
    EXPECT_EQ(lit(), 'A');
    // Without this the check above could pass on lamps that had been showing group A all along.
    EXPECT_NE(before, 'A');
}

TEST_F(Lights, LeverDrivesTheSelectorAndGraphic) {
    auto& l = build(1);
    // The lever starts at 2 in manual mode, so the first press goes to 1, reverse, and the second
    // returns to 2. Selector, animator flags and the two sprites must change together on each
    // press.
    l.gear();
    EXPECT_EQ(l.gearValue, 1);
    EXPECT_EQ(car->drive_selector, 1);
    EXPECT_TRUE(l.lever->get_bool("R"));
    EXPECT_FALSE(l.lever->get_bool("D"));
    EXPECT_EQ(sprite(l.D), "d_dim");
    EXPECT_EQ(sprite(l.R), "r_high");
    l.gear();
    EXPECT_EQ(l.gearValue, 2);
    EXPECT_EQ(car->drive_selector, 2);
    EXPECT_TRUE(l.lever->get_bool("D"));
    EXPECT_FALSE(l.lever->get_bool("R"));
    EXPECT_EQ(sprite(l.D), "d_high");
    EXPECT_EQ(sprite(l.R), "r_dim");
}

TEST_F(Lights, GearButtonsSwitchModesWithoutResettingTheController) {
    auto& l = build(1);
    // Leaving the lever in reverse first makes the later mismatch visible: Manual_Gears sets
    // gearValue back to 2 but does not touch the controller's selector, which stays at 1.
    l.gear();  // reverse
    l.Auto_Gears();
    // The choice is stored as the same preference that the component reads at its start, so the
    // next start comes up in this mode.
    EXPECT_EQ(pref("allowgears"), 0);
    EXPECT_FALSE(l.Gear_btns->active_self());
    EXPECT_TRUE(image_on(l.BrakeBtn));
    EXPECT_EQ(where(l.HandBrakeBtn), where(l.HandBrake_Mid));
    // Only the start of the component sets the mode indicators.
    EXPECT_FALSE(l.Autobtn->active_self());
    EXPECT_TRUE(l.manualbtn->active_self());

    l.Manual_Gears();
    EXPECT_EQ(pref("allowgears"), 1);
    EXPECT_TRUE(l.Gear_btns->active_self());
    EXPECT_FALSE(image_on(l.BrakeBtn));
    EXPECT_EQ(where(l.HandBrakeBtn), where(l.Handbrake_Side));
    // The lever says drive; the controller still holds reverse, and so does the graphic.
    EXPECT_EQ(l.gearValue, 2);
    // A frame has to pass to show that nothing brings the selector or the graphic back in line
    // with gearValue by itself.
    frames(1);
    EXPECT_EQ(car->drive_selector, 1);
    EXPECT_TRUE(l.lever->get_bool("R"));
    EXPECT_EQ(sprite(l.R), "r_high");
    // Out of step from here: the next press asks for reverse and toggles the car to drive.
    l.gear();
    EXPECT_EQ(l.gearValue, 1);
    EXPECT_EQ(car->drive_selector, 2);
}

TEST_F(Lights, AutomaticStartSetsTheTopSpeedAndAutoButtonKeepsIt) {
    auto& l = build(0);
    EXPECT_EQ(car->top_speed, 50);
    // 10 is a value the automatic start does not write, so it would be overwritten if Auto_Gears
    // set the top speed again.
    car->top_speed = 10;
    l.Auto_Gears();
    EXPECT_EQ(car->top_speed, 10);
}

TEST_F(Lights, SecondAmbulanceTakesOverTheLightsOnlyWithManualGears) {
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        TearDown();
        SetUp();
        lamps.clear();
        auto& l = build(mode);
        // Added after build(), so the component has already started with the first ambulance's
        // lamps in its slots, and only ChangeLights can swap them.
        auto& second = ambulance("AMBULANCE 06 (1)");
        // Mid-flash some of the second ambulance's lights are off.
        eng().find_any("AMBULANCE 06 (1)/Chassis/False")->set_active(false);
        l.ChangeLights();
        engine::Ref<SceneObject>* slots[] = {&l.light1, &l.light2, &l.light3, &l.light4, &l.light5, &l.light6};
        const char* names[] = {"True", "True (1)", "True (2)", "True (3)", "False", "False (1)"};
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(names[i]);
            // In manual mode each slot must move to the lamp of the same name on the second
            // ambulance; in automatic mode it must keep the first one. The lookup uses find_any
            // because the lamp "False" was switched off above and still has to be found.
            SceneObject* want =
                mode == 1 ? eng().find_any(second.name() + "/Chassis/" + names[i]) : lamps[std::size_t(i)];
            ASSERT_NE(want, nullptr);
            EXPECT_EQ(slots[i]->get(), want);
        }
        // Long enough for two flashes in manual mode, near frames 61 and 122 of 150, so the newly
        // assigned lamps are really switched and a bad reference would show up as an error.
        seconds(2.5);
        EXPECT_TRUE(errors().empty());
    }
}

TEST_F(Lights, BackKeyGoesToTheMenu) {
    build(0);
    eng().module<engine::input::InputModule>()->key_event(engine::input::key::Back, true);
    frames(2);
    EXPECT_EQ(eng().scenes().active_name(), "Menu");
    EXPECT_NE(eng().find("Scene Menu"), nullptr);
}

TEST_F(Lights, RotationChangeLinesTheAmbulanceUp) {
    auto& a = ambulance("AMBULANCE 06");
    a.transform().set_euler_angles({0, 120, 0});
    auto& path = obj("Path", nullptr, false);
    auto& holder = obj("TurnHere", nullptr, false);
    auto& turn = holder.add_component<game::AmbulanceRotationChange>();
    turn.ambo.reset(&a);
    turn.Path.reset(&path);
    // The holder is still inactive, so this frame must leave the path hidden. The change is
    // expected at the moment the holder is activated, with no frame in between.
    frames(1);
    EXPECT_FALSE(path.active_self());
    holder.set_active(true);
    EXPECT_TRUE(path.active_self());
    const glm::vec3 e = a.transform().euler_angles();
    EXPECT_NEAR(e.x, 0, 1e-3);
    // The same heading may come back as -13 or 347 degrees. Adding 360 before the modulo maps both
    // to 347: -13 + 360 is 347, and 347 + 360 is 707, which leaves 347.
    EXPECT_NEAR(std::fmod(e.y + 360.0f, 360.0f), 347, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
}

}  // namespace
}  // namespace amb_test
