/*
 * Runs the prefs command in-process, with string streams standing in for stdout and stderr, and
 * checks exit status, output and what is left in the save directory. A long table drives one save
 * through a whole session, and two shorter tests check that the values reach PrefsStore and that
 * an unusable directory is reported as a failure.
 */
#include "engine/prefs/prefs_cli.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "tests/engine/prefs/prefs_test_util.h"

namespace {

// One invocation and its expected result. Status 0 is success, 1 a missing key or a save that
// cannot be used, 2 a rejected value or wrong usage.
struct Step {
    std::vector<std::string> args;
    int status;
    std::string out;       // exact
    std::string err_part;  // "" = stderr must be empty
};

// One save, driven by successive invocations as a tester would: each runs
// in a fresh store, so every step also checks what the previous ones saved.
TEST(PrefsCommand, SessionOfCommands) {
    // Shared by all steps, so the order of the table matters: a step added, moved or removed can
    // change what later ones find.
    prefs_test::TempDir dir;
    // Dump lines are key, type and value split by tabs, with keys in alphabetical order whatever
    // order they were set in. Tabs, newlines and backslashes inside a value are escaped, so each
    // entry stays on one line, while get prints the stored text followed by a newline. The integer
    // limits themselves are accepted and one step beyond either is refused; gold still reads 7
    // after the whole run of refused values.
    const std::vector<Step> steps = {
        {{"dump"}, 0, "", ""},
        {{"set", "gold", "42"}, 0, "", ""},
        {{"get", "gold"}, 0, "42\n", ""},
        {{"set", "low", "-2147483648"}, 0, "", ""},
        {{"set", "high", "2147483647"}, 0, "", ""},
        {{"set", "gold", "7"}, 0, "", ""},
        {{"set-string", "name", "Robert'); DROP TABLE prefs;--"}, 0, "", ""},
        {{"get", "name"}, 0, "Robert'); DROP TABLE prefs;--\n", ""},
        {{"set-string", "multi", "a\tb\nc\\"}, 0, "", ""},
        {{"set-string", "blank", ""}, 0, "", ""},
        {{"dump"},
         0,
         "blank\tstring\t\n"
         "gold\tint\t7\n"
         "high\tint\t2147483647\n"
         "low\tint\t-2147483648\n"
         "multi\tstring\ta\\tb\\nc\\\\\n"
         "name\tstring\tRobert'); DROP TABLE prefs;--\n",
         ""},
        // Bad values change nothing.
        {{"set", "gold", "2147483648"}, 2, "", "value \"2147483648\" is out of range (-2147483648 to 2147483647)"},
        {{"set", "gold", "-2147483649"}, 2, "", "is out of range"},
        {{"set", "gold", "99999999999999999999999"}, 2, "", "is out of range"},
        {{"set", "gold", "12abc"}, 2, "", "value \"12abc\" is not an integer"},
        {{"set", "gold", ""}, 2, "", "value \"\" is not an integer"},
        {{"set", "gold", " 5"}, 2, "", "is not an integer"},
        {{"set", "gold", "+5"}, 2, "", "is not an integer"},
        {{"set", "gold", "1e3"}, 2, "", "is not an integer"},
        {{"set", "gold", "0x10"}, 2, "", "is not an integer"},
        {{"get", "gold"}, 0, "7\n", ""},
        {{"get", "missing"}, 1, "", "no key \"missing\""},
        {{"delete", "missing"}, 1, "", "no key \"missing\""},
        {{"delete", "gold"}, 0, "", ""},
        {{"get", "gold"}, 1, "", "no key \"gold\""},
        // Usage errors.
        {{}, 2, "", "missing command"},
        {{"frobnicate"}, 2, "", "unknown command \"frobnicate\""},
        {{"get"}, 2, "", "\"get\" takes 1 argument(s), got 0"},
        {{"set", "k"}, 2, "", "\"set\" takes 2 argument(s), got 1"},
        {{"dump", "extra"}, 2, "", "\"dump\" takes 0 argument(s), got 1"},
        {{"set", "", "1"}, 2, "", "the key must not be empty"},
        {{"reset"}, 0, "", ""},
        {{"dump"}, 0, "", ""},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        // New streams for each step, so the exact comparison sees only that step's output.
        std::ostringstream out, err;
        int status = engine::prefs_command(s.args, dir.path(), out, err);
        // Every step runs through the same checks below, so failures need the index and arguments
        // to be traced to a row.
        std::string where = "step " + std::to_string(i) + ": prefs " + testing::PrintToString(s.args);
        EXPECT_EQ(status, s.status) << where << "\nstderr: " << err.str();
        EXPECT_EQ(out.str(), s.out) << where;
        // Needs its own branch: searching for an empty string succeeds in any text, so find would
        // accept unexpected errors.
        if (s.err_part.empty()) {
            EXPECT_EQ(err.str(), "") << where;
        } else {
            EXPECT_NE(err.str().find(s.err_part), std::string::npos) << where << "\nstderr: " << err.str();
        }
        // Status 2 must come with the usage text, for refused values as well as for malformed
        // commands.
        if (s.status == 2) {
            EXPECT_NE(err.str().find("usage:"), std::string::npos) << where;
        }
    }
}

TEST(PrefsCommand, ValuesSetFromTheCommandLineReachTheGame) {
    prefs_test::TempDir dir;
    std::ostringstream out, err;
    ASSERT_EQ(engine::prefs_command({"set", "SC", "5"}, dir.path(), out, err), 0);
    ASSERT_EQ(engine::prefs_command({"set-string", "HasPlaystore", "True"}, dir.path(), out, err), 0);
    // Opened after both commands have returned, so it can only see what they saved to the
    // directory.
    engine::PrefsStore s(dir.path());
    EXPECT_EQ(s.get_int("SC"), 5);
    EXPECT_EQ(s.get_string("HasPlaystore"), "True");
}

TEST(PrefsCommand, ASaveThatCannotBeWrittenIsReportedAsAFailure) {
    prefs_test::TempDir dir;
    // A regular file where a parent directory is needed: no path below it can be created, whatever
    // permissions the test runs with.
    prefs_test::write_file(dir / "blocker", "");
    std::ostringstream out, err;
    EXPECT_EQ(engine::prefs_command({"set", "k", "1"}, dir / "blocker" / "data", out, err), 1);
    // Reading fails in the same way as writing: an unusable directory is not taken for an empty
    // save, which would give status 0.
    EXPECT_EQ(engine::prefs_command({"dump"}, dir / "blocker" / "data", out, err), 1);
    EXPECT_NE(err.str().find("could not"), std::string::npos) << err.str();
}

}  // namespace
