/*
 * Runs one attempt at a level through per-frame steps and button handlers that share a few flags.
 * start() clears what the last run left, update() advances rewind, reward, countdown, time-out and
 * crash in that order, and levComp or GameOver ends the run. A time scale of 0 is the freeze, and
 * IsAlreadyPaused makes end_of_frame apply it again, so a handler that lets play go on must clear
 * the flag as well as set the scale to 1. Integer prefs hold the rest, such as the reward outcome
 * and the rate-prompt counter.
 */
#include "game/level/GamePlayUI.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/slider.h"
#include "game/ads/AdsCallerManager.h"
#include "game/ads/CustomAnalytics.h"
#include "game/ads/RectangleBannerAd_aa.h"
#include "game/level/LevelServices.h"
#include "game/rewind/OnTenter1.h"
#include "game/rewind/RewindObjectsTimeKeeper.h"
#include "game/common/Catalogue.h"
#include "game/common/show.h"

namespace game {

namespace cat = catalogue;
namespace keys = catalogue::keys;

namespace {

// Scene objects are looked up by these exact names. If one is renamed in a scene, the lookup comes
// back empty and that vehicle's controls are silently left alone.
constexpr const char* kAmbulance = "AMBULANCE 06";
constexpr const char* kSecondAmbulance = "AMBULANCE 06 (1)";
constexpr float kTimeBonusSeconds = 30;

int pref(const char* key) { return engine::prefs().get_int(key); }
void set_pref(std::string_view key, int v) { engine::prefs().set_int(key, v); }
bool store_present() { return !cat::flag_is_set(keys::playServicesCheck, pref(keys::playServicesCheck)); }

// "{0:00}:{1:00}": at least two digits, sign kept in front.
std::string two_digits(int v) {
    // The sign is taken off first so that padding counts digits only: 5 gives "05", -5 gives "-05"
    // and 123 stays "123".
    std::string s = std::to_string(std::abs(v));
    if (s.size() < 2) s.insert(0, 1, '0');
    return v < 0 ? "-" + s : s;
}

}  // namespace

void GamePlayUI::describe(engine::Describer& d) {
    // Every level needs its screens, offer, rate prompt, loading panel and
    // rewind controls; only the countdown display is optional (Career levels
    // show none). A non-positive timer would fail the level in its first frame.
    d.field("pausePanel", &GamePlayUI::pausePanel).require();
    d.field("GameOverPanel", &GamePlayUI::GameOverPanel).require();
    d.field("CompletePanel", &GamePlayUI::CompletePanel).require();
    d.field("TimeShow", &GamePlayUI::TimeShow).describe("countdown text object; optional");
    d.field("timer", &GamePlayUI::timer).require().describe("level time in seconds, counted down from index 12 on");
    d.field("timerBool", &GamePlayUI::timerBool).describe("runtime: countdown running");
    d.field("SaveLastPos", &GamePlayUI::SaveLastPos).describe("runtime: rewind armed");
    d.field("RewindObj", &GamePlayUI::RewindObj).require().describe("keepers moved by the rewind slider");
    // Order matters in this list: crashDetectionStep freezes index 1 and skips the freeze when
    // there are fewer than two entries, while DElayPlay clears the constraints of every body
    // present.
    d.field("RewindRigidBody", &GamePlayUI::RewindRigidBody)
        .require()
        .describe("bodies the rewind constrains; the second is held while a rewind is pending");
    d.field("slider", &GamePlayUI::slider).require();
    d.field("RewindSliderBtn", &GamePlayUI::RewindSliderBtn).require();
    d.field("RewindPlayBtn", &GamePlayUI::RewindPlayBtn).require();
    d.field("RewardPanel", &GamePlayUI::RewardPanel).require();
    d.field("reward_ad_unavailable", &GamePlayUI::reward_ad_unavailable).require();
    d.field("Loading_panel", &GamePlayUI::Loading_panel).require();
    d.field("RateUs_Panel", &GamePlayUI::RateUs_Panel).require();
    d.field("reverisssng", &GamePlayUI::reverisssng).describe("runtime: rewind playback running");
    d.field("compOnce", &GamePlayUI::compOnce).describe("runtime: completed in this run");
    d.field("Bool", &GamePlayUI::Bool).describe("runtime: time-out armed");
    d.field("OnceReward", &GamePlayUI::OnceReward).describe("runtime: time bonus granted");
    d.field("timeReward", &GamePlayUI::timeReward).describe("runtime: the pending video is for the time bonus");
    d.field("IsAlreadyPaused", &GamePlayUI::IsAlreadyPaused).describe("runtime: keep-frozen flag");

    d.method("levComp", &GamePlayUI::levComp);
    d.method("GameOver", &GamePlayUI::GameOver);
    d.method("YES_Click", &GamePlayUI::YES_Click);
    d.method("NO_Click", &GamePlayUI::NO_Click);
    d.method("ShowBanner_Func", &GamePlayUI::ShowBanner_Func);
    d.method("HideBanner_Func", &GamePlayUI::HideBanner_Func);
    d.method("Pause", &GamePlayUI::Pause);
    d.method("Resume", &GamePlayUI::Resume);
    d.method("Restart", &GamePlayUI::Restart);
    d.method("Next", &GamePlayUI::Next);
    d.method("MainMenu", &GamePlayUI::MainMenu);
    d.method("Steering", &GamePlayUI::Steering);
    d.method("Tilt", &GamePlayUI::Tilt);
    d.method("Touchbuttons", &GamePlayUI::Touchbuttons);
    d.method("Rate_Us", &GamePlayUI::Rate_Us);
    d.method("LaterRate", &GamePlayUI::LaterRate);
    d.method("timer_Start", &GamePlayUI::timer_Start);
    d.method("RewindPlayClickGM", &GamePlayUI::RewindPlayClickGM);
    // The rewind reset schedules this method with invoke by the same string, so the two names must
    // change together.
    d.method("DElayPlay", &GamePlayUI::DElayPlay);
    d.method("startrewind", &GamePlayUI::startrewind);
}

int GamePlayUI::buildIndex() const { return engine().scenes().active_index(); }

// ---- level start -------------------------------------------------------------

void GamePlayUI::start() {
    level_services::keep_screen_awake();
    compOnce = false;
    // Either lookup may find nothing. Uses of these references check for null, and the two banner
    // functions search again.
    Rectanglead_aa_GMScript.reset(engine().first<RectangleBannerAd_aa>());
    AdsCallerManager_GM.reset(engine().first<AdsCallerManager>());
    show(Loading_panel, true);
    set_pref(keys::Hilighter, 1);
    show(RewardPanel, false);
    Bool = true;
    engine().set_time_scale(1);
    timerBool = true;
    // OH and AMB2 select which vehicles ambulanceToggle reaches. Both return to 0 in this method,
    // so a choice from an earlier level does not carry over.
    set_pref(keys::OH, 0);
    if (auto* s = slider.get()) s->set_min_value(1);
    SaveLastPos = true;
    set_pref(keys::AMB2, 0);
    show(RateUs_Panel, false);
    level_services::set_listener_volume(1);
    // OnTenter1::rewindBool is static and can outlive a scene. With SaveLastPos just set to true,
    // a leftover crash flag would make the first update freeze the level as if a crash had
    // happened, so this reset clears it. It also sets the slider's maximum and value.
    RewindPlayClickGM();
    reverisssng = false;
    if (store_present()) {
        IsAlreadyPaused = false;
        HideBanner_Func();
        if (auto* rect = Rectanglead_aa_GMScript.get()) rect->HideBanner();
    }
    CustomAnalytics::eventMessage(cat::level_event_name(cat::LevelEvent::Start, buildIndex()));
}

// ---- per-frame update ----------------------------------------------------------

void GamePlayUI::update() {
    // Recomputed first, so writes from other components never reach the countdown.
    timerBool = cat::is_challenge_range(buildIndex());
    // Playback moves the slider before rewindIndexStep reads it, so the keepers get this frame's
    // position. Crash detection runs last, so the index step first acts in the frame after a
    // crash.
    rewindPlaybackStep();
    // Bonus seconds are added before the countdown, so the display shows them in the same frame
    // and the time-out check sees the value just counted.
    rewardOutcomeStep();
    countdownStep();
    timeOutStep();
    rewindIndexStep();
    crashDetectionStep();
}

// The outcome arrives through a pref that is polled each frame. Writing 0 consumes it; without
// that the bonus would be added again in every frame.
void GamePlayUI::rewardOutcomeStep() {
    const int outcome = pref(keys::RewardWacthed);
    if (outcome == cat::kRewardEarned) {
        if (timeReward) {
            // The bonus is added to what is left, not set: a timer that ran out at -0.02 goes on
            // from 29.98.
            timer += kTimeBonusSeconds;
            engine().set_time_scale(1);
            // The offer no longer holds the game (a video still on screen does).
            IsAlreadyPaused = false;
            show(RewardPanel, false);
            // OnceReward sends the next time-out straight to GameOver, and Bool arms that check
            // again after timeOutStep switched it off.
            OnceReward = true;
            Bool = true;
        }
        set_pref(keys::RewardWacthed, 0);
    } else if (outcome == cat::kRewardNotShown) {
        show(reward_ad_unavailable, true);
        // GameOver turns the banners on, so the hide further down has to come after it.
        GameOver();
        set_pref(keys::RewardWacthed, 0);
        // The notice goes without banners, but the failure still holds the
        // game: a return from the background must not run the level behind it.
        HideBanner_Func();
    }
}

void GamePlayUI::countdownStep() {
    if (timerBool) timer -= engine().time().delta;
    // Truncates toward zero; a value no int can hold (a broken scene) shows as 0.
    const int n = std::isfinite(timer) && std::fabs(timer) < 1e9f ? static_cast<int>(timer) : 0;
    // 125.7 becomes 125, then 2 and 5, shown as "02:05". Division and remainder both truncate
    // toward zero, so -65 gives -1 and -5, and each part carries its own sign.
    minutes = n / 60;
    seconds = n % 60;
    if (auto* shown = TimeShow.get()) level_services::set_text(*shown, two_digits(minutes) + ":" + two_digits(seconds));
}

void GamePlayUI::timeOutStep() {
    if (!(timer <= 0 && Bool)) return;
    // The timer stays at or below zero after running out. Without this latch GameOver would run in
    // every frame, flipping the vehicle controls and logging an event each time.
    Bool = false;
    // The bonus is offered once per run and only with the store present; otherwise running out of
    // time ends the level at once.
    if (OnceReward || !store_present()) {
        GameOver();
    } else {
        show(RewardPanel, true);
        engine().set_time_scale(0);
        // Held like the other screens, or a return from the background would
        // run the level on behind "Time is up!" with the clock going negative.
        IsAlreadyPaused = true;
    }
}

void GamePlayUI::end_of_frame() {
    // RewindPlayClickGM and, a second later, DElayPlay set the time scale to 1. Applying the
    // freeze again here keeps them from running a level that is being held.
    if (IsAlreadyPaused) engine().set_time_scale(0);
}

// ---- completion and failure ------------------------------------------------------

void GamePlayUI::levComp() {
    // A second call in the same run would flip the controls back, raise the rate counter and log
    // the clear again.
    if (compOnce) return;
    compOnce = true;
    const int index = buildIndex();
    set_pref(cat::level_clear_key(index), 1);
    ambulanceToggle();
    engine().set_time_scale(0);
    show(CompletePanel, true);
    level_services::set_listener_volume(0);

    // From 0 the counter goes to 1, then 2, then 3, which opens the prompt and drops it back to 1.
    // After that, unless something else writes it, the prompt comes at every second completion.
    // Values above 4 skip the block and stay as they are.
    const int c = pref(keys::RateUs_Counter);
    if (c <= 4) {
        set_pref(keys::RateUs_Counter, c + 1);
        if (pref(keys::RateUs_Counter) == 3) {
            show(RateUs_Panel, true);
            if (store_present()) {
                if (auto* rect = Rectanglead_aa_GMScript.get()) rect->HideBanner();
                HideBanner_Func();
            }
            set_pref(keys::RateUs_Counter, 1);
        }
    }
    const int now = pref(keys::RateUs_Counter);
    // The counter reads 1 right after the prompt opened, so no banner is put up over it. The first
    // completion from 0 also ends at 1 and gets no banner, while a count of 2 shows one.
    if (now != 1 && now != 3) ShowBanner_Func();
    // Every completion holds the game, with or without banners or the prompt,
    // so that nothing runs behind the result screen after a return to the app.
    IsAlreadyPaused = true;
    logEndEvents(true);
}

void GamePlayUI::GameOver() {
    ambulanceToggle();
    engine().set_time_scale(0);
    // The panel's active state is also read by screenHoldsPlay, so showing it is what keeps a
    // later Resume from setting the failed level running.
    show(GameOverPanel, true);
    level_services::set_listener_volume(0);
    IsAlreadyPaused = true;
    ShowBanner_Func();
    logEndEvents(false);
}

void GamePlayUI::logEndEvents(bool cleared) {
    const int index = buildIndex();
    const auto event = cleared ? cat::LevelEvent::Clear : cat::LevelEvent::Fail;
    const std::string first = cat::first_attempt_key(index);
    // Fail and clear share the marker: only the first end of a level ever counts.
    if (!cat::flag_is_set(first, pref(first.c_str()))) {
        CustomAnalytics::eventMessage(cat::level_event_name(event, index, cat::kFirstAttemptSuffix));
        set_pref(first, 1);
    }
    // This is sent at every end, the first included: a fail followed by a clear sends a
    // first-attempt fail, an overall fail and an overall clear.
    CustomAnalytics::eventMessage(cat::level_event_name(event, index, cat::kOverallSuffix));
}

// ---- time-bonus offer --------------------------------------------------------------

void GamePlayUI::YES_Click() {
    // Only a request is left here. The offer stays up and the game stays held until
    // rewardOutcomeStep finds a result in its pref.
    set_pref(keys::RewardAdCallDB, 1);
    timeReward = true;
}

void GamePlayUI::NO_Click() {
    show(RewardPanel, false);
    GameOver();
}

// ---- shared steps --------------------------------------------------------------------

void GamePlayUI::ambulanceToggle() {
    // The controls are flipped, not set to a state, so calls must come in pairs, as in Pause and
    // Resume. The two vehicles are tested separately, so both, one or neither may be flipped.
    if (!cat::flag_is_set(keys::OH, pref(keys::OH)))
        if (auto* amb = engine().find(kAmbulance)) level_services::toggle_vehicle_controls(*amb);
    if (cat::flag_is_set(keys::AMB2, pref(keys::AMB2)))
        if (auto* amb = engine().find(kSecondAmbulance)) level_services::toggle_vehicle_controls(*amb);
}

namespace {

// A banner owner that is gone is looked up again instead, for the next call.
template <class Owner>
void call_or_find(engine::Engine& eng, engine::Ref<Owner>& owner, void (Owner::*call)()) {
    if (auto* o = owner.get())
        (o->*call)();
    else
        owner.reset(eng.first<Owner>());
}

}  // namespace

void GamePlayUI::ShowBanner_Func() {
    // Each owner is handled on its own, so a missing one does not keep the other from being
    // called.
    call_or_find(engine(), Rectanglead_aa_GMScript, &RectangleBannerAd_aa::ShowBanner);
    call_or_find(engine(), AdsCallerManager_GM, &AdsCallerManager::ShowBanner);
}

void GamePlayUI::HideBanner_Func() {
    call_or_find(engine(), Rectanglead_aa_GMScript, &RectangleBannerAd_aa::HideBanner);
    call_or_find(engine(), AdsCallerManager_GM, &AdsCallerManager::HideBanner);
}

void GamePlayUI::bannerRelease() {
    if (store_present()) set_pref(keys::LvlCompleteAdCallDB, 1);
    if (store_present()) {
        if (auto* rect = Rectanglead_aa_GMScript.get()) rect->HideBanner();
        HideBanner_Func();
    }
    // Setting the time scale to 1 is not enough for the callers: with the flag still set,
    // end_of_frame would freeze the game again.
    IsAlreadyPaused = false;
}

// ---- pause and the ways out -------------------------------------------------------------

void GamePlayUI::Pause() {
    timerBool = false;
    show(pausePanel, true);
    ambulanceToggle();
    level_services::set_listener_volume(0);
    // Without the flag, a return from the background would set the time scale to 1 and run the
    // level behind the pause screen.
    IsAlreadyPaused = true;
    ShowBanner_Func();
    engine().set_time_scale(0);
}

void GamePlayUI::Resume() {
    engine().set_time_scale(1);
    bannerRelease();
    timerBool = true;
    show(pausePanel, false);
    ambulanceToggle();
    level_services::set_listener_volume(1);
    // This must stay last, because the steps above have already cleared the flag and started time.
    // If the pause was opened over the time-bonus offer, RewardPanel is still active and the
    // freeze is put back.
    holdBehindOpenScreens();
}

// The pause screen may have been opened over a screen that stops play; closing
// it must not set the level running behind that screen.
void GamePlayUI::holdBehindOpenScreens() {
    if (screenHoldsPlay()) {
        IsAlreadyPaused = true;
        engine().set_time_scale(0);
    } else if (crashWaiting()) {
        // Not the keep-frozen flag: the playback that the rewind button starts
        // needs the time scale to run.
        engine().set_time_scale(0);
    }
}

bool GamePlayUI::screenHoldsPlay() const {
    auto up = [](const engine::Ref<engine::SceneObject>& o) { return o && o->active_self(); };
    // compOnce stands for the completion screen, since it stays set from levComp until the next
    // start. A panel reference that is not set counts as closed.
    return compOnce || up(GameOverPanel) || up(RewardPanel);
}

// crashDetectionStep clears SaveLastPos when it takes up a crash, so these three together mean
// that the player has been stopped and has not yet begun the rewind.
bool GamePlayUI::crashWaiting() const { return OnTenter1::rewindBool && !SaveLastPos && !reverisssng; }

void GamePlayUI::Restart() {
    // The index is read before the scene load is requested, so the event at the end names the
    // level being left.
    const int index = buildIndex();
    engine().set_time_scale(1);
    bannerRelease();
    engine().scenes().load_scene(cat::restart_scene(index).index);
    level_services::set_listener_volume(1);
    start_routine(Load());
    RewindPlayClickGM();
    reverisssng = false;
    show(Loading_panel, true);
    CustomAnalytics::eventMessage(cat::level_event_name(cat::LevelEvent::Restart, index));
}

void GamePlayUI::Next() {
    const int index = buildIndex();
    engine().set_time_scale(1);
    bannerRelease();
    level_services::set_listener_volume(1);
    const auto target = cat::next_scene(index);
    // The catalogue gives the next scene either by name or by build index, and by_name tells which
    // of the two to use.
    if (target.by_name())
        engine().scenes().load_scene(target.name);
    else
        engine().scenes().load_scene(target.index);
    RewindPlayClickGM();
    reverisssng = false;
    show(Loading_panel, true);
    CustomAnalytics::eventMessage(cat::level_event_name(cat::LevelEvent::Next, index));
}

void GamePlayUI::MainMenu() {
    engine().set_time_scale(1);
    bannerRelease();
    engine().scenes().load_scene(cat::menu_scene().name);
    level_services::set_listener_volume(1);
    start_routine(Load());
    RewindPlayClickGM();
    reverisssng = false;
    show(Loading_panel, true);
}

engine::Routine GamePlayUI::Load() {
    level_services::start_small_inverted_spinner();
    // The co_await is what makes this function a coroutine that can return a Routine, even though
    // the wait is zero seconds.
    co_await engine::wait_seconds(0);
}

void GamePlayUI::on_app_pause(bool paused) {
    // A waiting crash needs its own test because crashDetectionStep freezes time without setting
    // IsAlreadyPaused. Returning to the app with neither condition true starts time again.
    engine().set_time_scale(paused || IsAlreadyPaused || crashWaiting() ? 0.0f : 1.0f);
}

void GamePlayUI::on_disable() {
    // The ways out queue DElayPlay a second ahead while the scene is being left. Cancelling it
    // here keeps it from running on a disabled controller.
    cancel_invokes();
    stop_routines();
}

// ---- control schemes, rate prompt ------------------------------------------------------

void GamePlayUI::schemeButton(int s, int t, int b) {
    timerBool = true;
    // The choice is stored before any vehicle is refreshed, so a refresh that reads these prefs
    // gets the new scheme. The three callers each pass a single 1.
    set_pref(keys::S, s);
    set_pref(keys::T, t);
    set_pref(keys::B, b);
    if (!cat::flag_is_set(keys::OH, pref(keys::OH)))
        if (auto* amb = engine().find(kAmbulance)) {
            level_services::refresh_vehicle_scheme(*amb);
            // This undoes the flip made by Pause, since picking a scheme closes the pause screen
            // without going through Resume.
            level_services::toggle_vehicle_controls(*amb);
        }
    if (cat::flag_is_set(keys::AMB2, pref(keys::AMB2)))
        if (auto* amb = engine().find(kSecondAmbulance)) {
            level_services::refresh_vehicle_scheme(*amb);
            level_services::toggle_vehicle_controls(*amb);
        }
    show(pausePanel, false);
    engine().set_time_scale(1);
    if (store_present()) {
        if (auto* rect = Rectanglead_aa_GMScript.get()) rect->HideBanner();
        HideBanner_Func();
    }
    IsAlreadyPaused = false;
    holdBehindOpenScreens();
}

void GamePlayUI::Steering() { schemeButton(1, 0, 0); }
void GamePlayUI::Tilt() { schemeButton(0, 1, 0); }
void GamePlayUI::Touchbuttons() { schemeButton(0, 0, 1); }

void GamePlayUI::Rate_Us() {
    // When offline, the prompt closes but the counter is left alone, so it can come up again at a
    // later completion.
    if (level_services::network_reachable()) {
        level_services::open_store_page();
        set_pref(keys::RateUs_Counter, cat::kRatedForGood);
    }
    show(RateUs_Panel, false);
}

void GamePlayUI::LaterRate() {
    if (store_present()) {
        // levComp leaves the banners off while the prompt is up, so they are brought in here once
        // it is put off. The flag keeps the finished level frozen.
        IsAlreadyPaused = true;
        ShowBanner_Func();
        if (auto* rect = Rectanglead_aa_GMScript.get()) rect->RequestBanner();
    }
    show(RateUs_Panel, false);
}

void GamePlayUI::timer_Start() {
    timerBool = true;
    level_services::set_audio_paused(false);
}

VELMORA_COMPONENT(GamePlayUI)

}  // namespace game
