/*
 * Drives the main menu controller in the loaded "Menu" scene and checks what it writes to the
 * prefs store, which overlays and panels it shows, and what it asks of the device and audio. The
 * usual pattern is to fill the store first, load the scene, then call handlers or click buttons,
 * because the controller reads its saved state as the scene starts. Timed behaviour is tested by
 * running the engine to just before and just after the moment in question. Each test builds its
 * own world, so no saved value leaks into the next.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_script.h"
#include "game/shell/MainMenu.h"
#include "tests/game/shell/ShellFixture.h"

using shell_test::ShellWorld;

namespace {

// Nothing is checked for null, so the menu scene must be loaded first. The reference is to a
// component owned by that world's scene.
game::MainMenu& menu(ShellWorld& w) { return *w.engine->find("Canvas")->get_component<game::MainMenu>(); }

TEST(MainMenu, FirstStartOnAnEmptyStoreWritesDefaultsAndShowsHighlights) {
    ShellWorld w;
    w.load("Menu");
    auto& p = *w.prefs;
    EXPECT_EQ(p.get_int("OT"), 1);
    EXPECT_EQ(p.get_int("vib"), 1);
    EXPECT_EQ(p.get_int("vol"), 1);
    EXPECT_EQ(p.get_int("SC"), 3);
    EXPECT_EQ(p.get_int("B"), 1);
    EXPECT_EQ(p.get_int("S"), 0);
    EXPECT_EQ(p.get_int("T"), 0);
    EXPECT_TRUE(w.shown("Canvas/Mmenu/playbtn_hilighter"));
    // Every lock overlay of the array is still up.
    for (auto& lock : menu(w).lockArray) {
        if (lock) {
            EXPECT_TRUE(lock->active_self()) << lock->path();
        }
    }
    EXPECT_EQ(w.device->quality_tier(), 2);  // 8 GB > 1024 MB
    // 7 s later the buttons scheme is chosen again, over a choice made meanwhile.
    menu(w).Steering();
    EXPECT_EQ(p.get_int("S"), 1);
    // Just past the 7 s mark, so the delayed reset has fired and replaced the steering choice made
    // above.
    w.run(7.1);
    EXPECT_EQ(p.get_int("S"), 0);
    EXPECT_EQ(p.get_int("B"), 1);
}

// Runs for 8 s, beyond the 7 s at which a first start resets the scheme, so a reset that still
// happened would show up as "T" going back to 0.
TEST(MainMenu, OnceALevelStartedNoHighlightsAndNoSchemeReset) {
    ShellWorld w;
    w.prefs->set_int("Hilighter", 1);
    w.prefs->set_int("OT", 1);
    w.prefs->set_int("T", 1);
    w.load("Menu");
    EXPECT_FALSE(w.shown("Canvas/Mmenu/playbtn_hilighter"));
    w.run(8);
    EXPECT_EQ(w.prefs->get_int("T"), 1);
    EXPECT_EQ(w.prefs->get_int("B"), 0);
}

TEST(MainMenu, LockRuleUncoversExactlyTheEarnedOverlays) {
    ShellWorld w;
    w.prefs->set_int("OT", 1);
    for (const char* k : {"1", "6", "14", "27"}) w.prefs->set_int(k, 1);
    w.prefs->set_int("3", 2);  // anything but 1 keeps its overlay
    w.load("Menu");
    const auto& locks = menu(w).lockArray;
    // The loop below expects things of indexes up to 28, so the size is pinned first.
    ASSERT_EQ(locks.size(), 29u);
    for (std::size_t i = 0; i < locks.size(); ++i) {
        // Slots of the array may be empty; those have nothing to show or hide.
        if (!locks[i]) continue;
        const bool hidden = !locks[i]->active_self();
        // Index and saved key do not match throughout. Keys 1, 6 and 14 clear the overlays of the
        // same number, but 27 is absent from this set while 0 and 28 are in it.
        const bool expect_hidden = i == 1 || i == 6 || i == 14 || i == 0 || i == 28;
        EXPECT_EQ(hidden, expect_hidden) << "lockArray[" << i << "] " << locks[i]->path();
    }
}

TEST(MainMenu, EveryLevelButtonIsUncoveredBySomeProgress) {
    // Clearing every level in turn must open every level button: none stays locked.
    ShellWorld w;
    w.prefs->set_int("OT", 1);
    // Sets all the progress keys from 1 to 28 at once, the state after clearing everything.
    for (int k = 1; k <= 28; ++k) w.prefs->set_int(std::to_string(k), 1);
    w.load("Menu");
    for (const char* panel : {"Canvas/normal", "Canvas/challenge", "Canvas/HeliRescue"}) {
        auto* p = w.engine->find_any(panel);
        ASSERT_NE(p, nullptr);
        for (auto* ch : p->transform().children()) {
            // Only children whose name starts with "Lock" are overlays; the buttons and other
            // children of the panel are ignored.
            if (ch->object().name().rfind("Lock", 0) == 0) {
                EXPECT_FALSE(ch->object().active_self()) << ch->object().path();
            }
        }
    }
}

TEST(MainMenu, OptionsSensitivitySchemesAndSwitches) {
    ShellWorld w;
    w.load("Menu");
    auto& m = menu(w);
    auto& p = *w.prefs;
    std::vector<int> steps;
    // The first start stored step 3, so five presses give 4, 5, wrap to 1, then 2 and 3, ending
    // where they began.
    for (int i = 0; i < 5; ++i) {
        m.Sensitivity();
        steps.push_back(p.get_int("SC"));
    }
    EXPECT_EQ(steps, (std::vector<int>{4, 5, 1, 2, 3}));
    EXPECT_TRUE(m.Blue3->active_self());
    EXPECT_FALSE(m.Blue4->active_self());

    // The store still holds 3 at this point. Getting 1 and not 4 shows that the press counts on
    // from the menu's own counter, not from "SC".
    m.SenitivityCounter = 0;  // "SC" 0: the next press stores 1
    m.Sensitivity();
    EXPECT_EQ(p.get_int("SC"), 1);

    // Each row names a handler, the frame sizes expected afterwards and the three flags. Exactly
    // one flag is 1, and only the chosen frame is enlarged.
    struct Scheme {
        void (game::MainMenu::*handler)();
        glm::vec2 steering, tilt, buttons;
        int S, T, B;
    };
    // The enlarged tilt frame is 15 by 35, while the other two grow to 15 by 40.
    for (const Scheme& s : {Scheme{&game::MainMenu::Steering, {15, 40}, {5, 20}, {5, 20}, 1, 0, 0},
                            Scheme{&game::MainMenu::Tilt, {5, 20}, {15, 35}, {5, 20}, 0, 1, 0},
                            Scheme{&game::MainMenu::Buttons, {5, 20}, {5, 20}, {15, 40}, 0, 0, 1}}) {
        (m.*s.handler)();
        EXPECT_EQ(m.steering->size_delta, s.steering);
        EXPECT_EQ(m.tilt->size_delta, s.tilt);
        EXPECT_EQ(m.buttons->size_delta, s.buttons);
        EXPECT_EQ(p.get_int("S"), s.S);
        EXPECT_EQ(p.get_int("T"), s.T);
        EXPECT_EQ(p.get_int("B"), s.B);
    }

    // Volume() toggles, so the checks after it hold only if the sound starts switched on.
    ASSERT_TRUE(m.isVol);
    m.Volume();
    EXPECT_EQ(p.get_int("vol"), 0);
    EXPECT_TRUE(w.audio->paused());  // the music stops at once
    m.Volume();
    EXPECT_FALSE(w.audio->paused());
    m.vibration();
    EXPECT_EQ(p.get_int("vib"), 0);
    EXPECT_TRUE(m.vibOff->active_self());
}

TEST(MainMenu, SensitivityFromAnyStoredStepStaysInRange) {
    // "SC" is whatever the save holds; the menu copies it and the next press
    // must neither overflow nor store a step outside 1 to 5.
    struct Case {
        int stored;
        int written;  // what "SC" holds after one press
        int lit;      // the step shown, 0 for none
    };
    // Adding 1 to the largest int is undefined behaviour in C++, so the step has to be compared
    // with its limit before it is raised.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Steps of 5 and above wrap to 1, and 0 moves up to 1. Negative steps are neither raised nor
    // corrected: -1 is still -1 after the press.
    for (const Case& c :
         {Case{kMax, 1, 1}, Case{6, 1, 1}, Case{5, 1, 1}, Case{0, 1, 1}, Case{-1, -1, 0}, Case{kMin, kMin, 0}}) {
        SCOPED_TRACE(c.stored);
        ShellWorld w;
        w.prefs->set_int("OT", 1);
        w.prefs->set_int("SC", c.stored);
        w.load("Menu");
        auto& m = menu(w);
        EXPECT_EQ(w.prefs->get_int("SC"), c.stored) << "the menu start keeps the stored step";
        m.options();
        m.Sensitivity();
        EXPECT_EQ(w.prefs->get_int("SC"), c.written);
        const game::MainMenu::ObjectRef* blue[5] = {&m.Blue1, &m.Blue2, &m.Blue3, &m.Blue4, &m.Blue5};
        // With lit at 0 the loop does not run at all, so for negative steps only the stored value
        // is checked.
        for (int k = 1; k <= 5 && c.lit != 0; ++k) EXPECT_EQ((*blue[k - 1])->active_self(), k == c.lit) << k;
    }
}

// Loading alone does the rewriting; no switch is pressed. Any reader of these keys afterwards
// finds 0, and the audio is already paused.
TEST(MainMenu, SoundAndVibrationHoldingTwoAreRewrittenAsOff) {
    ShellWorld w;
    w.prefs->set_int("OT", 1);
    w.prefs->set_int("vol", 2);
    w.prefs->set_int("vib", 2);
    w.load("Menu");
    EXPECT_EQ(w.prefs->get_int("vol"), 0);
    EXPECT_EQ(w.prefs->get_int("vib"), 0);
    EXPECT_TRUE(w.audio->paused());
}

TEST(MainMenu, LockedModeNoticeHidesAfterThreeSecondsAndLevelButtonsLoadBehindTheVeil) {
    ShellWorld w;
    w.load("Menu");
    w.run(2.5);  // the veil has hidden itself
    EXPECT_FALSE(w.shown("Canvas/LoadingScrn"));
    ASSERT_TRUE(engine::ui::click(*w.engine, "Canvas/Mmenu/PlayButton"));
    ASSERT_TRUE(engine::ui::click(*w.engine, "Canvas/ModeScreen/ChallengeButton/ChallengeLock"));
    EXPECT_TRUE(w.shown("Canvas/ModeScreen/ModeInfoPanel"));
    // 2.9 s and then 0.2 s more bracket the 3 s limit: still visible before it, gone after it.
    w.run(2.9);
    EXPECT_TRUE(w.shown("Canvas/ModeScreen/ModeInfoPanel"));
    w.run(0.2);
    EXPECT_FALSE(w.shown("Canvas/ModeScreen/ModeInfoPanel"));

    ASSERT_TRUE(engine::ui::click(*w.engine, "Canvas/ModeScreen/CareerButton"));
    ASSERT_TRUE(engine::ui::click(*w.engine, "Canvas/normal/Level1Button"));
    EXPECT_TRUE(w.shown("Canvas/LoadingScrn"));
    EXPECT_TRUE(w.device->spinner_shown());
    // No frame has run since the click, so the old scene is still active while the veil and
    // spinner are already up.
    EXPECT_EQ(w.engine->scenes().active_name(), "Menu");  // the switch waits for the next frame
}

TEST(MainMenu, LinksOpenOnlyConfiguredTargets) {
    ShellWorld w;
    w.load("Menu");
    auto& m = menu(w);
    m.MoreB();
    m.Face();
    m.Gmail();
    m.ShareB();
    const auto& links = w.device->opened_links();
    // Four handlers give three links, because ShareB() goes to the device's share function
    // instead. The size is asserted before links[2], the mail link, is indexed.
    ASSERT_EQ(links.size(), 3u);
    for (auto& l : links) EXPECT_TRUE(l.rfind("https://", 0) == 0 || l.rfind("mailto:", 0) == 0) << l;
    EXPECT_NE(links[2].find("?subject=Email&body="), std::string::npos);
    ASSERT_EQ(w.device->shared_texts().size(), 1u);
    EXPECT_EQ(w.device->shared_texts()[0].rfind("Velmora\n", 0), 0u);
}

}  // namespace
