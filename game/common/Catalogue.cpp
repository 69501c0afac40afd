/*
 * Maps a scene's build index to its mode, the scene that follows, its store keys and its analytics
 * names, and decides how stored flags are read. The functions keep no state and build on one
 * another: lock keys come from clear keys, event names from the analytics number, and flag reads
 * from the key's test. The numbering rests on the index ranges declared in the header, so a moved
 * range shifts keys and event numbers together.
 */
#include "game/common/Catalogue.h"

#include <array>

namespace game::catalogue {

// Both ends of each range belong to it: 11 is Career, 12 Challenge, 20 Rescue. Indexes 0, 1, 30
// and negatives match no range and give None.
Mode mode_of(int build_index) {
    if (build_index >= kFirstCareerIndex && build_index <= kLastCareerIndex) return Mode::Career;
    if (build_index >= kFirstChallengeIndex && build_index <= kLastChallengeIndex) return Mode::Challenge;
    if (build_index >= kFirstRescueIndex && build_index <= kLastLevelIndex) return Mode::Rescue;
    return Mode::None;
}

bool is_level(int build_index) { return mode_of(build_index) != Mode::None; }

// There is no upper bound, so this disagrees with mode_of on purpose of range: 20 is Rescue there
// and true here, and 30 is None there but still true here.
bool is_challenge_range(int build_index) { return build_index >= kFirstChallengeIndex; }

SceneTarget next_scene(int build_index) {
    // The last Challenge level returns to the menu; nothing follows the last
    // Rescue level, so it does the same rather than ask for a missing scene.
    if (build_index == kLastChallengeIndex || build_index >= kLastLevelIndex) return menu_scene();
    // The empty name makes by_name() false, so the index is what counts. Career runs straight on
    // into Challenge: 11 gives 12.
    return {build_index + 1, {}};
}

SceneTarget restart_scene(int build_index) { return {build_index, {}}; }

SceneTarget menu_scene() { return {kMenuIndex, kMenuScene}; }

// Keys run one behind the index: 2 gives "1" and 29 gives "28". The index is not checked, so 0
// would give "-1".
std::string level_clear_key(int build_index) { return std::to_string(build_index - 1); }

std::string first_attempt_key(int build_index) { return "FirstAttempt" + std::to_string(build_index); }

// The added 1 cancels the subtraction in level_clear_key, so the key is the element's own number:
// element 5 stands for build index 6, whose key is "5".
std::string lock_key(int element) { return level_clear_key(element + 1); }

std::string best_time_left_key(std::string_view scene) { return "vm.best_left." + std::string(scene); }

std::string fastest_time_key(std::string_view scene) { return "vm.fastest." + std::string(scene); }

// Index 2 gives 1 for every event. Index 12 gives 1 for Clear and 0 for the others; Rescue carries
// the count on, so a clear of 20 gives 9.
int analytics_level_number(LevelEvent event, int build_index) {
    if (!is_challenge_range(build_index)) return build_index - 1;
    return event == LevelEvent::Clear ? build_index - 11 : build_index - 12;
}

// Joins event, range, number and suffix: Restart at index 13 with "_overall" gives
// "restart_Challenge1_overall". Rescue levels are named "Challenge" too.
std::string level_event_name(LevelEvent event, int build_index, std::string_view suffix) {
    std::string name;
    switch (event) {
        case LevelEvent::Start:
            name = "start_";
            break;
        case LevelEvent::Restart:
            name = "restart_";
            break;
        case LevelEvent::Next:
            name = "next_";
            break;
        case LevelEvent::Fail:
            name = "fail_";
            break;
        case LevelEvent::Clear:
            name = "clear_";
            break;
    }
    name += is_challenge_range(build_index) ? "Challenge" : "career";
    name += std::to_string(analytics_level_number(event, build_index));
    name += suffix;
    return name;
}

namespace {
// An empty string is refused, so a bare "FirstAttempt" does not pass for a per-level key; a sign
// fails as well.
bool is_decimal(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

// The listed keys must match in full, while first-attempt keys match by prefix plus digits:
// "FirstAttempt12" gives NonZero, "FirstAttemptX" EqualsOne. An unknown key falls to EqualsOne.
FlagTest flag_test(std::string_view key) {
    static constexpr std::array<std::string_view, 5> kReadAsZero = {keys::OT, keys::Hilighter, keys::OH, keys::DHO,
                                                                    keys::playServicesCheck};
    for (auto k : kReadAsZero)
        if (key == k) return FlagTest::NonZero;
    constexpr std::string_view kFirstAttempt = "FirstAttempt";
    // The prefix test has to come first: the second substr throws when its start lies past the end
    // of the key, and a matching prefix proves the key is long enough.
    if (key.substr(0, kFirstAttempt.size()) == kFirstAttempt && is_decimal(key.substr(kFirstAttempt.size())))
        return FlagTest::NonZero;
    return FlagTest::EqualsOne;
}

// The two tests part on values other than 0 and 1: a stored 2 or -1 is set under NonZero and unset
// under EqualsOne.
bool flag_is_set(std::string_view key, int stored) {
    return flag_test(key) == FlagTest::NonZero ? stored != 0 : stored == 1;
}

std::vector<std::string> every_key() {
    std::vector<std::string> out = {keys::S,
                                    keys::T,
                                    keys::B,
                                    keys::SC,
                                    keys::vol,
                                    keys::vib,
                                    keys::allowgears,
                                    keys::OT,
                                    keys::Hilighter,
                                    keys::OH,
                                    keys::AMB2,
                                    keys::DHO,
                                    keys::HTD,
                                    keys::RateUs_Counter,
                                    keys::playServicesCheck,
                                    keys::HasPlaystore,
                                    keys::LvlCompleteAdCallDB,
                                    keys::RewardAdCallDB,
                                    keys::LoadAdCallDB,
                                    keys::PauseAdCallDB,
                                    keys::LvlFailedAdCallDB,
                                    keys::RewardWacthed,
                                    keys::number,
                                    keys::Pause,
                                    keys::GameOver,
                                    keys::LevelClear,
                                    keys::RewardVideo,
                                    keys::Hide};
    // Keys "27" and "28" are written by the last two clears though no lock reads them.
    for (int b = kFirstCareerIndex; b <= kLastLevelIndex; ++b) {
        // Indexes 2 to 29 add "1" to "28" here and "FirstAttempt2" to "FirstAttempt29" below.
        out.push_back(level_clear_key(b));
        out.push_back(first_attempt_key(b));
    }
    // Our own options and records: what the player's save may hold beside the above.
    for (const char* k : {keys::vm_ui_scale, keys::vm_aid_altimeter, keys::vm_aid_marker, keys::vm_aid_warning,
                          keys::vm_toggle_controls, keys::vm_subtitles})
        out.push_back(k);
    // The key map ("vm.key.<action>") and the per-scene records
    // ("vm.best_left.<Scene>") are left out: the map is checked key by key as
    // it loads, and the records are only compared, never added to.
    return out;
}

}  // namespace game::catalogue
