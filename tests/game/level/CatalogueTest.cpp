/*
 * Checks the catalogue's plain lookups from a build index or a stored value to event names,
 * preference keys, scene targets, modes and flags. No engine or scene is involved: the tests walk
 * tables of inputs and expected results, and the trace names the row that failed. The rows sit
 * mostly at the edges of the ranges, which are Career 2 to 11, Challenge 12 to 19 and Rescue 20 to
 * 29.
 */
#include <gtest/gtest.h>

#include "game/common/Catalogue.h"
#include "tests/game/level/event_numbering.h"

namespace cat = game::catalogue;
using cat::LevelEvent;
using level_test::kNumbering;

namespace {

TEST(Catalogue, AnalyticsNamesFollowTheBuildIndex) {
    for (const auto& n : kNumbering) {
        SCOPED_TRACE(n.index);
        EXPECT_EQ(cat::level_event_name(LevelEvent::Start, n.index), n.start);
        EXPECT_EQ(cat::level_event_name(LevelEvent::Restart, n.index), n.restart);
        EXPECT_EQ(cat::level_event_name(LevelEvent::Next, n.index), n.next);
        EXPECT_EQ(cat::level_event_name(LevelEvent::Fail, n.index), n.fail);
        EXPECT_EQ(cat::level_event_name(LevelEvent::Clear, n.index), n.clear);
        // A suffix is simply appended to the plain event name, so these two expectations are built
        // from the same table entry.
        EXPECT_EQ(cat::level_event_name(LevelEvent::Fail, n.index, cat::kOverallSuffix),
                  std::string(n.fail) + "_overall");
        EXPECT_EQ(cat::level_event_name(LevelEvent::Clear, n.index, cat::kFirstAttemptSuffix),
                  std::string(n.clear) + "_1stAttempt");
    }
}

TEST(Catalogue, ProgressKeysUseIndexMinusOneButFirstAttemptUsesTheIndex) {
    struct Case {
        int index;
        const char* clear;
        const char* first;
    } cases[] = {{2, "1", "FirstAttempt2"},
                 {7, "6", "FirstAttempt7"},
                 {12, "11", "FirstAttempt12"},
                 {15, "14", "FirstAttempt15"},
                 {29, "28", "FirstAttempt29"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // The two keys for one level differ by one: index 12 keeps its clear under "11" but its
        // first attempt under "FirstAttempt12". Changing either would lose touch with values
        // already stored.
        EXPECT_EQ(cat::level_clear_key(c.index), c.clear);
        EXPECT_EQ(cat::first_attempt_key(c.index), c.first);
    }
}

TEST(Catalogue, NextAndRestartTargets) {
    struct Case {
        int index;
        // A level is targeted by index with an empty name, while the menu carries both its index 1
        // and its name.
        cat::SceneTarget next;
    } cases[] = {
        {2, {3, ""}},   {11, {12, ""}},                        // last Career level leads into Challenge
        {18, {19, ""}}, {19, {1, "Menu"}},                     // last Challenge level returns to the menu
        {20, {21, ""}}, {28, {29, ""}},    {29, {1, "Menu"}},  // nothing follows the last Rescue level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(cat::next_scene(c.index), c.next);
        // The extra parentheses keep the macro from splitting the braced value at its comma.
        EXPECT_EQ(cat::restart_scene(c.index), (cat::SceneTarget{c.index, ""}));
    }
    EXPECT_TRUE(cat::menu_scene().by_name());
    EXPECT_EQ(cat::menu_scene().name, "Menu");
}

TEST(Catalogue, ModesAndTheChallengeRange) {
    struct Case {
        int index;
        cat::Mode mode;
        // This is not the same as the mode: index 30 has no mode yet still counts as in range, as
        // do the Rescue levels.
        bool challenge_range;
    } cases[] = {{0, cat::Mode::None, false},    {1, cat::Mode::None, false},      {2, cat::Mode::Career, false},
                 {11, cat::Mode::Career, false}, {12, cat::Mode::Challenge, true}, {19, cat::Mode::Challenge, true},
                 {20, cat::Mode::Rescue, true},  {29, cat::Mode::Rescue, true},    {30, cat::Mode::None, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(cat::mode_of(c.index), c.mode);
        EXPECT_EQ(cat::is_challenge_range(c.index), c.challenge_range);
    }
}

TEST(Catalogue, FlagsTestForOneOrForZeroAsEachKeyIsRead) {
    // Both ways of reading agree on 0 and 1 and part only on other values: -1 is off for "AMB2"
    // but on for "OH".
    struct Case {
        const char* key;
        int stored;
        bool set;
    } cases[] = {
        // Read "is it 1?": anything else is off.
        {"vol", 1, true},
        {"vol", 2, false},
        {"vib", 0, false},
        {"AMB2", 1, true},
        {"AMB2", -1, false},
        {"6", 1, true},
        {"6", 2, false},
        {"LvlCompleteAdCallDB", 3, false},
        // Read "is it still 0?": anything else is on.
        {"OT", 0, false},
        {"OT", 2, true},
        {"Hilighter", 5, true},
        {"OH", -1, true},
        {"playServicesCheck", 2, true},
        {"playServicesCheck", 0, false},
        {"FirstAttempt12", 7, true},
        {"FirstAttempt12", 0, false},
        // Not a first-attempt key: only an exact "FirstAttempt<digits>" is.
        {"FirstAttemptX", 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
        EXPECT_EQ(cat::flag_is_set(c.key, c.stored), c.set);
    }
}

}  // namespace
