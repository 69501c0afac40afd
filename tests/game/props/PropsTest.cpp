/*
 * Checks small prop components by building their objects by hand and stepping a bare engine.
 * Trigger handlers are called directly with a made-up collision, so no colliders or physics
 * contacts are involved. References are wired before the first frame, and where a component needs
 * its settings before it wakes, its object is created detached and adopted afterwards. Results are
 * read back from active flags, transforms, the log, saved preferences or a pending scene load.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/gui_recorder.h"
#include "game/ambulance/patientIN.h"
#include "game/helicopter/LookAtTargetController.h"
#include "game/props/Arrows_Crtl_script.h"
#include "game/props/Checkpoint.h"
#include "game/props/CheckpointController.h"
#include "game/props/DestroY.h"
#include "game/props/Nextobjtrue.h"
#include "game/props/OnME.h"
#include "game/shell/Buttons.h"
#include "game/shell/LevelLoader.h"

namespace {

// Fills in only the other object; the rest of the collision keeps its defaults, so a handler can
// judge the contact by that object alone, for example by its tag.
engine::Collision touching(engine::SceneObject& other) {
    engine::Collision c;
    c.other = &other;
    return c;
}

class Props : public ::testing::Test {
protected:
    engine::Engine e;
    // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole number
    // does not lose one: 3.9 s gives 234 frames and 0.2 s gives 12.
    void run(double s) {
        for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) e.frame(1.0 / 60);
    }
};

TEST_F(Props, OnMeRevealsInOrderThenSwitchesItselfOff) {
    auto& host = e.create_object("Host");
    auto& me = host.add_component<game::OnME>();
    std::vector<engine::SceneObject*> hs;
    // The component has fourteen separate fields instead of a list; this table lets the loop wire
    // them in reveal order.
    engine::Ref<engine::SceneObject>* refs[14] = {&me.h1, &me.h2,  &me.h3,  &me.h4,  &me.h5,  &me.h6,  &me.h7,
                                                  &me.h8, &me.h9, &me.h10, &me.h11, &me.h12, &me.h13, &me.h14};
    for (int i = 0; i < 14; ++i) {
        auto& h = e.create_object("h" + std::to_string(i + 1));
        h.set_active(false);
        refs[i]->reset(&h);
        hs.push_back(&h);
    }
    const double dt = 0.05;
    // Starts at -1 so that a timer which never passes 1.1 fails the check instead of looking like
    // zero objects shown.
    int shown_at_1_1 = -1;
    for (int f = 0; f < 100; ++f) {
        e.frame(dt);
        // The timer is a float built up in steps of 0.05, so it is matched within a tolerance; an
        // exact comparison could miss the frame.
        if (std::abs(me.timer - 1.1f) < 1e-3f) {
            shown_at_1_1 = 0;
            for (auto* h : hs) shown_at_1_1 += h->active_self();
        }
    }
    EXPECT_EQ(shown_at_1_1, 1);  // only h1 (> 1.0) by 1.1 s
    for (auto* h : hs) EXPECT_TRUE(h->active_self());
    EXPECT_FALSE(me.enabled());
}

TEST_F(Props, AutoOffWithZeroDelayHidesOnTheNextFrameEveryActivation) {
    auto& o = e.objects().create_detached("Flash");  // the delay is set before the object wakes
    o.add_component<game::autoOffObj>().delaytime = 0;
    e.objects().adopt(o);
    e.frame(1.0 / 60);
    e.frame(1.0 / 60);
    EXPECT_FALSE(o.active_self());
    // The second activation shows that the delay runs again each time the object is shown, not
    // just when it first wakes.
    o.set_active(true);
    e.frame(1.0 / 60);
    EXPECT_FALSE(o.active_self());
}

TEST_F(Props, DestroyRemovesItsObjectAfterFourSeconds) {
    auto& o = e.create_object("Smoke");
    o.add_component<game::DestroY>();
    // The Ref turns false once the object is destroyed, so the test can ask about it without
    // touching o, which is dangling by then.
    engine::Ref<engine::SceneObject> ref(&o);
    run(3.9);
    EXPECT_TRUE(ref);
    // Brings the total to 4.1 s, so the two checks bracket the four-second mark from either side.
    run(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(Props, GreenParticlesStartingHighAreResetOnTheFirstFrame) {
    auto& o = e.create_object("Glow");
    // The three coordinates differ, so the checks can tell a reset of the height from a reset of
    // the whole position: y must drop from 30 to below 1 while x stays 2.
    o.transform().set_local_position({2, 30, 4});
    o.add_component<game::GreenParticles>();
    e.frame(1.0 / 60);
    e.frame(1.0 / 60);
    EXPECT_LT(o.transform().local_position().y, 1.0f);
    EXPECT_EQ(o.transform().local_position().x, 2.0f);
    EXPECT_NEAR(o.transform().local_scale().y, 3.0f, 0.1f);
}

TEST_F(Props, MarkersChainOnlyForTheHelicopterAndCheckpointsReportAnyCollider) {
    auto& prev = e.create_object("Prev");
    auto& next = e.create_object("Next");
    next.set_active(false);
    auto& gate = e.create_object("Gate");
    auto& n = gate.add_component<game::Nextobjtrue>();
    n.prevobjfalse.reset(&prev);
    n.nextobjtrue.reset(&next);
    auto& car = e.create_object("Car");
    car.set_tag("Player");
    auto& heli = e.create_object("Heli");
    heli.set_tag("Heli");
    // The car carries the Player tag and must leave both markers as they were; only the Heli tag
    // moves the chain on.
    n.on_trigger_enter(touching(car));
    EXPECT_TRUE(prev.active_self());
    n.on_trigger_enter(touching(heli));
    EXPECT_FALSE(prev.active_self());
    EXPECT_TRUE(next.active_self());

    auto& cp = e.create_object("CP").add_component<game::Checkpoint>();
    int raised = 0;
    engine::clear_log();
    cp.on_trigger_enter(touching(car));  // no subscriber: only the log line
    EXPECT_TRUE(engine::log_contains("Activate"));
    // Subscribed after the first contact, so exactly one call is expected. The car and the
    // helicopter are both accepted here, unlike at the marker above.
    cp.CheckpointActivated.subscribe([&] { ++raised; });
    cp.on_trigger_enter(touching(heli));
    EXPECT_EQ(raised, 1);
}

TEST_F(Props, CheckpointChainWalksToItsEndAndHidesTheArrow) {
    auto& arrow_obj = e.create_object("Arrow");
    auto& arrow = arrow_obj.add_component<game::LookAtTargetController>();
    // Detached, so that the checkpoint list and the arrow are in place before the controller wakes
    // and picks its first target.
    auto& route = e.objects().create_detached("Route");
    auto& ctl = route.add_component<game::CheckpointController>();
    std::vector<game::Checkpoint*> cps;
    for (int i = 0; i < 3; ++i) {
        auto& o = e.create_object("CP" + std::to_string(i));
        cps.push_back(&o.add_component<game::Checkpoint>());
        ctl.CheckpointsList.emplace_back(cps.back());
    }
    ctl.Arrow.reset(&arrow);
    e.objects().adopt(route);
    e.frame(1.0 / 60);
    // Gives one digit per checkpoint in route order, 1 for active: "010" means only the middle one
    // is showing.
    auto shown = [&] {
        std::string s;
        for (auto* c : cps) s += c->object().active_self() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "100");
    EXPECT_EQ(arrow.Target.get(), &cps[0]->object());
    auto& car = e.create_object("Car");
    cps[1]->on_trigger_enter(touching(car));  // not current: nobody listens
    EXPECT_EQ(ctl.CheckpointId, 0);
    cps[0]->on_trigger_enter(touching(car));
    EXPECT_EQ(shown(), "010");
    EXPECT_EQ(arrow.Target.get(), &cps[1]->object());
    cps[1]->on_trigger_enter(touching(car));
    cps[2]->on_trigger_enter(touching(car));
    EXPECT_EQ(shown(), "000");
    EXPECT_FALSE(arrow_obj.active_self());
    cps[2]->on_trigger_enter(touching(car));  // finished: nothing more happens
    // The id ends one past the last index, 3 for three checkpoints, and a late contact must not
    // push it further.
    EXPECT_EQ(ctl.CheckpointId, 3);
}

TEST_F(Props, GuideArrowsWaitForBoardingOnlyInLevelTwo) {
    for (const char* scene : {"Level2", "Level1"}) {
        // Each round gets its own engine because the scene name decides the behaviour; the
        // fixture's engine is not used here.
        engine::Engine w;
        w.scenes().set_active_scene(scene, 2);
        auto& a1 = w.create_object("In");
        auto& a2 = w.create_object("Out");
        a2.set_active(false);
        auto& zone = w.create_object("Zone");
        auto& s = zone.add_component<game::Arrows_Crtl_script>();
        s.Arrow1.reset(&a1);
        s.Arrow2.reset(&a2);
        w.frame(1.0 / 60);
        // The flag is static, so it is set before the contact instead of relying on what another
        // round or test left in it.
        game::patientIN::ArrowOn = false;
        auto& car = w.create_object("Car");
        car.set_tag("Player");
        s.on_trigger_stay(touching(car));
        EXPECT_FALSE(a1.active_self()) << scene;
        const bool level2 = std::string(scene) == "Level2";
        // The first arrow goes away in both scenes. The second appears at once in Level1, but in
        // Level2 it waits until ArrowOn is true.
        EXPECT_EQ(a2.active_self(), !level2) << scene;
        if (level2) {
            EXPECT_TRUE(zone.active_self());  // keeps checking while the ambulance stays
            game::patientIN::ArrowOn = true;
            s.on_trigger_stay(touching(car));
            EXPECT_TRUE(a2.active_self());
            EXPECT_FALSE(zone.active_self());
        }
    }
}

TEST_F(Props, DebugButtonsWriteEachKeyOnce) {
    e.add_module<engine::PrefsStore>();
    e.add_module<engine::DeviceServices>();
    auto& o = e.create_object("Debug");
    auto& b = o.add_component<game::Buttons>();
    EXPECT_EQ(b.SW, 1280.0f);
    engine::ui::GuiRecorder gui(1280, 720);
    e.frame(1.0 / 60);
    gui.run(e);
    bool found = false;
    for (auto& item : gui.last_pass())
        if (item.text == "onPause") {
            found = true;
            // On the 1280 by 720 screen, x is 0.4 of the width and y is 0.2 of the height. The
            // size comes to 0.2 and 0.1 of the width, so 128 is not a round share of the height.
            EXPECT_EQ(item.rect.x, 512.0f);
            EXPECT_EQ(item.rect.y, 144.0f);
            EXPECT_EQ(item.rect.w, 256.0f);
            EXPECT_EQ(item.rect.h, 128.0f);
        }
    EXPECT_TRUE(found);
    for (int i = 0; i < 2; ++i) {
        gui.click("onPause");
        gui.run(e);
        e.frame(1.0 / 60);
    }
    auto& prefs = *e.module<engine::PrefsStore>();
    EXPECT_EQ(prefs.get_int("Pause"), 1);
    // Two clicks that both store 1 look the same as one. Changing the value to 5 exposes any later
    // write, since that would put 1 back.
    prefs.set_int("Pause", 5);
    gui.click("onPause");
    gui.run(e);
    e.frame(1.0 / 60);
    EXPECT_EQ(prefs.get_int("Pause"), 5);  // written once per component lifetime
    // A button that was never clicked must not create its key, not even with a zero value.
    EXPECT_FALSE(prefs.has_key("GameOver"));
}

TEST_F(Props, LevelLoaderRestartsOnlyForThePlayer) {
    e.scenes().set_build_list({"A", "B", "C"});
    e.scenes().set_active_scene("C", 2);
    auto& l = e.create_object("Reload").add_component<game::LevelLoader>();
    auto& other = e.create_object("Crate");
    other.set_tag("Untagged");
    l.on_trigger_enter(touching(other));
    EXPECT_FALSE(e.scenes().has_pending());
    // The same object is used again with a new tag, so the tag is the only thing that can explain
    // the different result.
    other.set_tag("Player");
    l.on_trigger_enter(touching(other));
    // The restart is only requested inside the handler, so the test looks for a pending load and
    // never runs the frame that would carry it out.
    EXPECT_TRUE(e.scenes().has_pending());
}

}  // namespace
