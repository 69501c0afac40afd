/*
 * Runs the menu scene by switching panels on and off and by loading the saved settings into the
 * switches the player sees. start() puts the banners away, hides opened locks, writes first-launch
 * defaults and only then reads the settings back. From there the handlers move between the main
 * panel, the mode screen and the level panels, and each level handler ends in select_level(),
 * which requests the scene. Timed calls and the banner routine run beside all this until
 * on_disable() drops them. The options handlers work on the same object and share its sensitivity
 * counter and switch flags.
 */
#include "game/shell/MainMenu.h"

#include "engine/core/scene_manager.h"
#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"
#include "game/ads/AdsCallerManager.h"
#include "game/ads/RectangleBannerAd_aa.h"
#include "game/common/Catalogue.h"
#include "game/common/show.h"

namespace game {

// The invoke() calls below pass these same strings, as with "Buttons", "modeinfoOff" and
// "RescuemodeinfoOff", so a rename has to change both places. isvib, isVol, SenitivityCounter and
// the two ad references are not registered; start() fills them instead.
void MainMenu::describe(engine::Describer& d) {
    d.field("Mmenu", &MainMenu::Mmenu);
    d.field("ModeScreen", &MainMenu::ModeScreen);
    d.field("SelectionScreen", &MainMenu::SelectionScreen);
    d.field("normal", &MainMenu::normal);
    d.field("challenge", &MainMenu::challenge);
    d.field("HeliRescue", &MainMenu::HeliRescue);
    d.field("steering", &MainMenu::steering);
    d.field("tilt", &MainMenu::tilt);
    d.field("buttons", &MainMenu::buttons);
    d.field("Options", &MainMenu::Options);
    d.field("vibOn", &MainMenu::vibOn);
    d.field("vibOff", &MainMenu::vibOff);
    d.field("volon", &MainMenu::volon);
    d.field("voloff", &MainMenu::voloff);
    d.field("Blue1", &MainMenu::Blue1);
    d.field("Blue2", &MainMenu::Blue2);
    d.field("Blue3", &MainMenu::Blue3);
    d.field("Blue4", &MainMenu::Blue4);
    d.field("Blue5", &MainMenu::Blue5);
    d.field("Dark1", &MainMenu::Dark1);
    d.field("Dark2", &MainMenu::Dark2);
    d.field("Dark3", &MainMenu::Dark3);
    d.field("Dark4", &MainMenu::Dark4);
    d.field("Dark5", &MainMenu::Dark5);
    d.field("lockArray", &MainMenu::lockArray);
    d.field("music", &MainMenu::music);
    d.field("auto_tick", &MainMenu::auto_tick);
    d.field("manual_tick", &MainMenu::manual_tick);
    d.field("playbtn_hilighter", &MainMenu::playbtn_hilighter);
    d.field("modbtn_hilighter", &MainMenu::modbtn_hilighter);
    d.field("lvl1btn_hilighter", &MainMenu::lvl1btn_hilighter);
    d.field("LoadingScrn", &MainMenu::LoadingScrn);
    d.field("ModeInfoPanel", &MainMenu::ModeInfoPanel);
    d.field("resuemodelockinfo", &MainMenu::resuemodelockinfo);
    d.field("ShowBanner", &MainMenu::ShowBanner);

    d.method("Play", &MainMenu::Play);
    d.method("ModeBack", &MainMenu::ModeBack);
    d.method("Normal", &MainMenu::Normal);
    d.method("Challenge", &MainMenu::Challenge);
    d.method("HeliRescueAmbulance", &MainMenu::HeliRescueAmbulance);
    d.method("LevelBack", &MainMenu::LevelBack);
    d.method("MOdeLock_Click", &MainMenu::MOdeLock_Click);
    d.method("RescueMOdeLock_Click", &MainMenu::RescueMOdeLock_Click);
    d.method("modeinfoOff", &MainMenu::modeinfoOff);
    d.method("RescuemodeinfoOff", &MainMenu::RescuemodeinfoOff);
    d.method("lev1", &MainMenu::lev1);
    d.method("lev2", &MainMenu::lev2);
    d.method("lev2B", &MainMenu::lev2B);
    d.method("lev2C", &MainMenu::lev2C);
    d.method("lev3", &MainMenu::lev3);
    d.method("lev3B", &MainMenu::lev3B);
    d.method("lev4", &MainMenu::lev4);
    d.method("lev5", &MainMenu::lev5);
    d.method("lev6", &MainMenu::lev6);
    d.method("lev7", &MainMenu::lev7);
    d.method("Clev1", &MainMenu::Clev1);
    d.method("Clev2", &MainMenu::Clev2);
    d.method("Clev3", &MainMenu::Clev3);
    d.method("Clev4", &MainMenu::Clev4);
    d.method("Clev5", &MainMenu::Clev5);
    d.method("Clev6", &MainMenu::Clev6);
    d.method("Clev7", &MainMenu::Clev7);
    d.method("Clev8", &MainMenu::Clev8);
    d.method("Newlevel1", &MainMenu::Newlevel1);
    d.method("Newlevel2", &MainMenu::Newlevel2);
    d.method("Newlevel3", &MainMenu::Newlevel3);
    d.method("Newlevel4", &MainMenu::Newlevel4);
    d.method("Newlevel5", &MainMenu::Newlevel5);
    d.method("Newlevel6", &MainMenu::Newlevel6);
    d.method("Newlevel7", &MainMenu::Newlevel7);
    d.method("Newlevel8", &MainMenu::Newlevel8);
    d.method("Newlevel9", &MainMenu::Newlevel9);
    d.method("Newlevel10", &MainMenu::Newlevel10);
    d.method("options", &MainMenu::options);
    d.method("OptionBack", &MainMenu::OptionBack);
    d.method("Steering", &MainMenu::Steering);
    d.method("Tilt", &MainMenu::Tilt);
    d.method("Buttons", &MainMenu::Buttons);
    d.method("Sensitivity", &MainMenu::Sensitivity);
    d.method("vibration", &MainMenu::vibration);
    d.method("Volume", &MainMenu::Volume);
    d.method("Manual_Gears", &MainMenu::Manual_Gears);
    d.method("Auto_Gears", &MainMenu::Auto_Gears);
    d.method("ShareB", &MainMenu::ShareB);
    d.method("MoreB", &MainMenu::MoreB);
    d.method("Face", &MainMenu::Face);
    d.method("Insta", &MainMenu::Insta);
    d.method("Twitter", &MainMenu::Twitter);
    d.method("Gmail", &MainMenu::Gmail);
    d.method("Privacypolicy", &MainMenu::Privacypolicy);
}

void MainMenu::start() {
    auto& prefs = engine::prefs();
    auto& dev = engine::device();
    // Banners stay away from the menu.
    AdsCallerManager_GM.reset(engine().first<AdsCallerManager>());
    Rectanglead_aa_GM.reset(engine().first<RectangleBannerAd_aa>());
    // Either lookup may come back empty in a scene without that ad component, hence the test
    // before each use.
    if (AdsCallerManager_GM) AdsCallerManager_GM->HideBanner();
    if (Rectanglead_aa_GM) Rectanglead_aa_GM->HideBanner();
    start_routine(HideBanner_Func());
    dev.stop_spinner();
    show(LoadingScrn, true);
    // The split is strict: a device reporting 1024 MB gets tier 0 and one reporting 1025 MB gets
    // tier 2.
    dev.set_quality_tier(dev.system_memory_mb() > 1024 ? 2 : 0);
    // First run, until a level has been started.
    if (prefs.get_int(catalogue::keys::Hilighter) == 0) {
        show(playbtn_hilighter, true);
        show(modbtn_hilighter, true);
        show(lvl1btn_hilighter, true);
        // Seven seconds on, Buttons() enlarges the buttons picture and stores scheme 2. The
        // store_scheme(2) that follows saves that choice at once, without resizing anything.
        invoke("Buttons", 7.0);
        store_scheme(2);
    }
    // Only an exact 1 shows the manual tick; every other stored value shows the automatic one.
    if (prefs.get_int(catalogue::keys::allowgears) == 1) {
        show(auto_tick, false);
        show(manual_tick, true);
    } else {
        show(auto_tick, true);
        show(manual_tick, false);
    }
    if (music) music->play();
    apply_locks();
    // Settings of a first launch.
    if (prefs.get_int(catalogue::keys::OT) == 0) {
        // OT becomes 1 in this same block, so the defaults are written once and the player's later
        // choices survive the next start. Sensitivity begins at 3, the middle of its five steps.
        prefs.set_int(catalogue::keys::vib, 1);
        prefs.set_int(catalogue::keys::vol, 1);
        prefs.set_int(catalogue::keys::SC, 3);
        prefs.set_int(catalogue::keys::OT, 1);
        prefs.set_int(catalogue::keys::B, 1);
    }
    // These three reads must stay below the first-launch block, or a new install would show the
    // values of unset keys instead of the defaults.
    SenitivityCounter = prefs.get_int(catalogue::keys::SC);
    // Both setters also save what they are given, which tidies the store: a vib of 7 is not 1, so
    // the switch goes off and 0 is written back. set_volume() pauses or resumes the sound as well,
    // so a saved mute takes effect as the menu starts.
    set_vibration(prefs.get_int(catalogue::keys::vib) == 1);
    set_volume(prefs.get_int(catalogue::keys::vol) == 1);
}

// Works in one direction only: it hides the elements whose condition is met and never shows one
// again, so a key that is cleared later does not bring its lock back while the scene lives.
void MainMenu::apply_locks() {
    auto& prefs = engine::prefs();
    // Only the elements that exist: a short array must not cost the menu.
    auto hide = [&](std::size_t i) {
        if (i < lockArray.size() && lockArray[i]) lockArray[i]->set_active(false);
    };
    // Element i answers to its own lock_key(i), and both ends of the range are included. With a
    // lockArray of three, index 3 and above fail the size test in hide() and are passed over.
    for (int i = catalogue::kFirstLockElement; i <= catalogue::kLastLockElement; ++i)
        if (prefs.get_int(catalogue::lock_key(i)) == 1) hide(std::size_t(i));
    // The two mode locks depend on a cleared level instead of a lock key: once the clear key of
    // the level kChallengeOpenedBy reads 1, the challenge lock is hidden, and the rescue lock
    // works the same way.
    if (prefs.get_int(catalogue::level_clear_key(catalogue::kChallengeOpenedBy)) == 1)
        hide(catalogue::kChallengeLockElement);
    if (prefs.get_int(catalogue::level_clear_key(catalogue::kRescueOpenedBy)) == 1) hide(catalogue::kRescueLockElement);
}

// Drops the pending timed calls, such as the delayed Buttons() or a panel's 3 s close, and the
// banner routine, so that none of them acts on a disabled menu.
void MainMenu::on_disable() {
    cancel_invokes();
    stop_routines();
}

// Repeats by starting a fresh copy of itself after each wait, so the calls fall at about 0, 3 and
// 6 s and so on. ShowBanner is read only after the wait; once it is found true the chain ends, and
// setting it back to false does not revive it.
engine::Routine MainMenu::HideBanner_Func() {
    if (Rectanglead_aa_GM) Rectanglead_aa_GM->HideBanner();
    co_await engine::wait_seconds(3.0);
    if (!ShowBanner) start_routine(HideBanner_Func());
}

void MainMenu::Play() {
    show(Mmenu, false);
    show(ModeScreen, true);
}
void MainMenu::ModeBack() {
    show(Mmenu, true);
    show(ModeScreen, false);
}
// Each of the three mode handlers shows one level panel and turns the other two off, so a single
// panel is left whichever was open before. ModeScreen is not touched here.
void MainMenu::Normal() {
    show(SelectionScreen, true);
    show(normal, true);
    show(challenge, false);
    show(HeliRescue, false);
}
void MainMenu::Challenge() {
    show(SelectionScreen, true);
    show(challenge, true);
    show(normal, false);
    show(HeliRescue, false);
}
void MainMenu::HeliRescueAmbulance() {
    show(SelectionScreen, true);
    show(HeliRescue, true);
    show(challenge, false);
    show(normal, false);
}
// Turns off all three level panels, so it need not know which mode was open.
void MainMenu::LevelBack() {
    show(SelectionScreen, false);
    show(challenge, false);
    show(normal, false);
    show(HeliRescue, false);
    show(ModeScreen, true);
}
// The panel closes by itself: modeinfoOff() is queued by name for 3 s later.
void MainMenu::MOdeLock_Click() {
    show(ModeInfoPanel, true);
    invoke("modeinfoOff", 3.0);
}
void MainMenu::RescueMOdeLock_Click() {
    show(resuemodelockinfo, true);
    invoke("RescuemodeinfoOff", 3.0);
}
// The timer may fire when the panel is already closed; the active test makes that call do nothing.
void MainMenu::modeinfoOff() {
    if (ModeInfoPanel && ModeInfoPanel->active_self()) ModeInfoPanel->set_active(false);
}
void MainMenu::RescuemodeinfoOff() {
    if (resuemodelockinfo && resuemodelockinfo->active_self()) resuemodelockinfo->set_active(false);
}

// The zero wait is also what makes this body a coroutine; without it the function would be a plain
// one that never returns its Routine.
engine::Routine MainMenu::Load() {
    engine::device().set_spinner_style(engine::SpinnerStyle::InversedSmall);
    engine::device().start_spinner();
    co_await engine::wait_seconds(0);
}

void MainMenu::select_level(const char* scene) {
    engine().scenes().load_scene(scene);
    start_routine(Load());
    show(LoadingScrn, true);
}

// Handler numbers follow the panel order, not the scene names: lev2 loads "Level9" and lev6 loads
// "Level14". Go by the string when changing one.
void MainMenu::lev1() { select_level("Level1"); }
void MainMenu::lev2() { select_level("Level9"); }
void MainMenu::lev2B() { select_level("Level9B"); }
void MainMenu::lev2C() { select_level("Level9C"); }
void MainMenu::lev3() { select_level("Level2"); }
void MainMenu::lev3B() { select_level("Level2B"); }
void MainMenu::lev4() { select_level("Level3"); }
void MainMenu::lev5() { select_level("Level4"); }
void MainMenu::lev6() { select_level("Level14"); }
void MainMenu::lev7() { select_level("Level15"); }
// The scenes alternate between two runs: odd Clev handlers load Level5 to Level8, even ones
// Level10 to Level13.
void MainMenu::Clev1() { select_level("Level5"); }
void MainMenu::Clev2() { select_level("Level10"); }
void MainMenu::Clev3() { select_level("Level6"); }
void MainMenu::Clev4() { select_level("Level11"); }
void MainMenu::Clev5() { select_level("Level7"); }
void MainMenu::Clev6() { select_level("Level12"); }
void MainMenu::Clev7() { select_level("Level8"); }
void MainMenu::Clev8() { select_level("Level13"); }
void MainMenu::Newlevel1() { select_level("Newlevel1"); }
void MainMenu::Newlevel2() { select_level("Newlevel2"); }
void MainMenu::Newlevel3() { select_level("Newlevel3"); }
void MainMenu::Newlevel4() { select_level("Newlevel4"); }
void MainMenu::Newlevel5() { select_level("Newlevel5"); }
void MainMenu::Newlevel6() { select_level("Newlevel6"); }
void MainMenu::Newlevel7() { select_level("Newlevel7"); }
void MainMenu::Newlevel8() { select_level("Newlevel8"); }
void MainMenu::Newlevel9() { select_level("Newlevel9"); }
void MainMenu::Newlevel10() { select_level("Newlevel10"); }

}  // namespace game

VELMORA_COMPONENT_NAMED(game::MainMenu, "MainMenu")
