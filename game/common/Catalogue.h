#pragma once
#include <string>
#include <string_view>
#include <vector>

// Everything the game remembers lives in the saved-state store under the keys
// below, and every component that turns a build index into a progress key, an
// analytics level number or the scene to load next asks this one place, so
// the numbering cannot drift between the menu, the levels and analytics.
namespace game::catalogue {

// ---- scene catalogue ---------------------------------------------------------

inline constexpr int kSplashIndex = 0;
inline constexpr int kMenuIndex = 1;
inline constexpr int kFirstCareerIndex = 2;
inline constexpr int kLastCareerIndex = 11;
inline constexpr int kFirstChallengeIndex = 12;
inline constexpr int kLastChallengeIndex = 19;
inline constexpr int kFirstRescueIndex = 20;
inline constexpr int kLastLevelIndex = 29;
inline constexpr const char* kMenuScene = "Menu";

enum class Mode { None, Career, Challenge, Rescue };

// The menu mode a build index belongs to (None for splash, menu and anything
// outside the list).
Mode mode_of(int build_index);
bool is_level(int build_index);
// Inside a level everything below 12 is Career and everything from 12 up,
// Rescue included, is treated as Challenge: the countdown and analytics.
bool is_challenge_range(int build_index);

// Where a level's buttons lead: a build index, or a scene name when `name`
// is set.
struct SceneTarget {
    int index = -1;
    std::string name;
    bool by_name() const { return !name.empty(); }
    bool operator==(const SceneTarget&) const = default;
};
SceneTarget next_scene(int build_index);
SceneTarget restart_scene(int build_index);
SceneTarget menu_scene();

// ---- progress keys -----------------------------------------------------------

// "1" for the level at build index 2.
std::string level_clear_key(int build_index);
// "FirstAttempt2" for the level at build index 2: named by the index itself.
std::string first_attempt_key(int build_index);

// The menu's lock overlays: element i (1 to 26) goes once the level at build
// index i + 1 is cleared; the two mode buttons open with the clears below.
inline constexpr int kFirstLockElement = 1;
inline constexpr int kLastLockElement = 26;
inline constexpr int kChallengeLockElement = 0;
inline constexpr int kRescueLockElement = 28;
inline constexpr int kChallengeOpenedBy = 7;
inline constexpr int kRescueOpenedBy = 15;
std::string lock_key(int element);

// Our own records, beside the keys above and never one of them (README, Saved
// state): whole seconds, 0 while the level has no cleared run.
// "vm.best_left.Level5": the most countdown time left at a clear.
std::string best_time_left_key(std::string_view scene);
// "vm.fastest.Level1": the shortest time a clear took.
std::string fastest_time_key(std::string_view scene);

// ---- analytics numbering -----------------------------------------------------

enum class LevelEvent { Start, Restart, Next, Fail, Clear };
inline constexpr std::string_view kFirstAttemptSuffix = "_1stAttempt";
inline constexpr std::string_view kOverallSuffix = "_overall";

// Career levels count from 1 in every event; Challenge-range levels count from
// 0, except that a clear counts from 1.
int analytics_level_number(LevelEvent event, int build_index);
// "start_career1", "clear_Challenge1_overall", ...
std::string level_event_name(LevelEvent event, int build_index, std::string_view suffix = {});

// ---- store semantics ---------------------------------------------------------

// Some flags count as set only when they hold exactly 1; the others (first-run
// markers, the hand-over flag, store presence, first-attempt keys) are read as
// "still 0?", so any other value counts as set for them.
enum class FlagTest { EqualsOne, NonZero };
FlagTest flag_test(std::string_view key);
bool flag_is_set(std::string_view key, int stored);

// ---- keys --------------------------------------------------------------------

namespace keys {
// Control scheme: exactly one of them 1.
inline constexpr const char* S = "S";
inline constexpr const char* T = "T";
inline constexpr const char* B = "B";
inline constexpr const char* SC = "SC";
inline constexpr const char* vol = "vol";
inline constexpr const char* vib = "vib";
inline constexpr const char* allowgears = "allowgears";
// First-run markers.
inline constexpr const char* OT = "OT";
inline constexpr const char* Hilighter = "Hilighter";
// Per-level flags.
inline constexpr const char* OH = "OH";
inline constexpr const char* AMB2 = "AMB2";
inline constexpr const char* DHO = "DHO";
inline constexpr const char* HTD = "HTD";
// Rate prompt.
inline constexpr const char* RateUs_Counter = "RateUs_Counter";
// Store presence.
inline constexpr const char* playServicesCheck = "playServicesCheck";
inline constexpr const char* HasPlaystore = "HasPlaystore";
// Ad requests and the rewarded-video outcome.
inline constexpr const char* LvlCompleteAdCallDB = "LvlCompleteAdCallDB";
inline constexpr const char* RewardAdCallDB = "RewardAdCallDB";
inline constexpr const char* LoadAdCallDB = "LoadAdCallDB";
inline constexpr const char* PauseAdCallDB = "PauseAdCallDB";
inline constexpr const char* LvlFailedAdCallDB = "LvlFailedAdCallDB";
inline constexpr const char* RewardWacthed = "RewardWacthed";
// Diagnostics.
inline constexpr const char* number = "number";
// Set once each by the debug ad buttons; nothing reads them.
inline constexpr const char* Pause = "Pause";
inline constexpr const char* GameOver = "GameOver";
inline constexpr const char* LevelClear = "LevelClear";
inline constexpr const char* RewardVideo = "Reward Video";
inline constexpr const char* Hide = "Hide";

// The game's own player options, all under "vm." so they never meet the
// keys above. Absent keys read as the default given here.
// Keyboard key and gamepad button of each action: prefix + action id
// ("vm.key.heli.forward"); only bindings that differ from the default are kept.
inline constexpr const char* vm_key_prefix = "vm.key.";
inline constexpr const char* vm_pad_prefix = "vm.pad.";
// UI scale in percent, 80..150 (default 100).
inline constexpr const char* vm_ui_scale = "vm.ui_scale";
// Landing aids, each 1 on (default) / 0 off.
inline constexpr const char* vm_aid_altimeter = "vm.aid.altimeter";
inline constexpr const char* vm_aid_marker = "vm.aid.marker";
inline constexpr const char* vm_aid_warning = "vm.aid.warning";
// On-screen pedals and throttle buttons: 0 act while held (default), 1 toggle on each press.
inline constexpr const char* vm_toggle_controls = "vm.toggle_controls";
// Captions for the sounds that carry meaning: 1 on, 0 off (default).
inline constexpr const char* vm_subtitles = "vm.subtitles";
}  // namespace keys

// Every key the game stores, the per-level ones of every level included:
// what a tool or test needs to cover the whole saved state.
std::vector<std::string> every_key();

inline constexpr int kUiScaleMin = 80;
inline constexpr int kUiScaleMax = 150;
inline constexpr int kUiScaleDefault = 100;

// Values of the rate counter and of the rewarded-video outcome.
inline constexpr int kRatedForGood = 11;
inline constexpr int kRewardEarned = 1;
inline constexpr int kRewardNotShown = 2;

}  // namespace game::catalogue
