/*
 * Feeds script text to parse_input_script and checks the commands or the error that come back,
 * with no engine involved. Two tests cover well-formed scripts: the order by time, and the fields
 * each kind of command fills. The table at the end covers refused scripts, each with the line
 * number and exact message expected.
 */
#include <gtest/gtest.h>

#include "app/input_script.h"

namespace {

TEST(InputScript, ParsesEveryCommandInTimeOrder) {
    const char* text = R"(# comment line
at 1.0 key down 119        # W held
at 0.5 click "Canvas/Pause Button"
at 3 key up 119
at 1.0 axis Vertical 1.0
at 2.0 slider "Canvas/Throttle" 1.5
at 4.0 app pause
at 6.0 app resume
at 6.5 tap "Patient"
at 7.0 quit
)";
    app::ScriptError err;
    auto cmds = app::parse_input_script(text, err);
    ASSERT_TRUE(cmds) << err.message;
    ASSERT_EQ(cmds->size(), 9u);
    // Sorted by time, the click at 0.5 comes first, then the two commands at 1.0, then the slider
    // at 2.0 as index 3.
    EXPECT_EQ((*cmds)[0].kind, app::ScriptCommand::Kind::Click);
    EXPECT_EQ((*cmds)[0].target, "Canvas/Pause Button");
    EXPECT_EQ((*cmds)[1].key, 119);
    EXPECT_EQ((*cmds)[1].line, 2);
    EXPECT_EQ((*cmds)[3].value, 1.5f);  // the slider, once sorted by time
    EXPECT_EQ(cmds->back().kind, app::ScriptCommand::Kind::Quit);
}

TEST(InputScript, ParsesTheTesterCommands) {
    app::ScriptError err;
    auto cmds = app::parse_input_script(
        "at 1 dump \"Canvas/Heli Slider\" value max_value\nat 2 dump *\nat 3 prefs set vol 1\n"
        "at 4 network off\nat 5 pointer 12.5 700 down\n",
        err);
    ASSERT_TRUE(cmds) << err.message;
    ASSERT_EQ(cmds->size(), 5u);
    EXPECT_EQ((*cmds)[0].kind, app::ScriptCommand::Kind::Dump);
    EXPECT_EQ((*cmds)[0].target, "Canvas/Heli Slider");
    EXPECT_EQ((*cmds)[0].fields, (std::vector<std::string>{"value", "max_value"}));
    EXPECT_EQ((*cmds)[1].target, "*");
    // A dump without field names leaves the list empty.
    EXPECT_TRUE((*cmds)[1].fields.empty());
    EXPECT_EQ((*cmds)[2].target, "vol");
    // The value is kept as text, although it looks like a number.
    EXPECT_EQ((*cmds)[2].text, "1");
    EXPECT_EQ((*cmds)[3].kind, app::ScriptCommand::Kind::NetworkOff);
    EXPECT_EQ((*cmds)[4].kind, app::ScriptCommand::Kind::PointerDown);
    // For pointer commands, value holds the x position and y the other.
    EXPECT_EQ((*cmds)[4].value, 12.5f);
    EXPECT_EQ((*cmds)[4].y, 700.0f);
}

// One refused script, with the 1-based line and the exact message it must produce.
struct BadLine {
    const char* text;
    int line;
    const char* message;
};

class MalformedScripts : public ::testing::TestWithParam<BadLine> {};

TEST_P(MalformedScripts, NameTheLineAndTheFault) {
    app::ScriptError err;
    EXPECT_FALSE(app::parse_input_script(GetParam().text, err));
    EXPECT_EQ(err.line, GetParam().line);
    EXPECT_EQ(err.message, GetParam().message);
    // The caller supplies the file name; the second row of the table gives "s.txt:2: bad time ..."
    // here.
    EXPECT_EQ(err.text("s.txt"), "s.txt:" + std::to_string(GetParam().line) + ": " + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedScripts,
    ::testing::Values(BadLine{"click \"A\"", 1, "expected: at <seconds> <command> ..."},
                      BadLine{"\nat x click \"A\"", 2, "bad time \"x\" (seconds, 0 or more)"},
                      BadLine{"at -1 quit", 1, "bad time \"-1\" (seconds, 0 or more)"},
                      BadLine{"at 1 jump", 1, "unknown command \"jump\""},
                      BadLine{"at 1 key press 119", 1, "key wants \"down\" or \"up\", not \"press\""},
                      BadLine{"at 1 key down W", 1, "bad key code \"W\""},
                      BadLine{"at 1 key down", 1, "usage: at <seconds> key down|up <code>"},
                      BadLine{"at 1 axis Sideways 1", 1, "unknown axis \"Sideways\" (Horizontal or Vertical)"},
                      BadLine{"at 1 axis Vertical fast", 1, "bad value \"fast\""},
                      BadLine{"at 1 slider \"Canvas/Throttle\"", 1, "usage: at <seconds> slider \"<path>\" <value>"},
                      BadLine{"at 1 click \"Canvas/Pause", 1, "unterminated quote"},
                      BadLine{"at 1 app sleep", 1, "app wants \"pause\" or \"resume\""},
                      BadLine{"at 1 quit now", 1, "usage: at <seconds> quit"},
                      BadLine{"at nan quit", 1, "bad time \"nan\" (seconds, 0 or more)"},
                      BadLine{"at 1 dump", 1, "usage: at <seconds> dump \"<path>\"|* [field ...]"},
                      BadLine{"at 1 prefs get Foo 1", 1, "prefs wants \"set\", not \"get\""},
                      BadLine{"at 1 prefs set Foo", 1, "usage: at <seconds> prefs set <key> <value>"},
                      BadLine{"at 1 network maybe", 1, "network wants \"off\" or \"on\""},
                      BadLine{"at 1 pointer 10 x down", 1, "bad pointer position \"10 x\" (screen pixels)"},
                      BadLine{"at 1 pointer 10 20 press", 1, "pointer wants \"down\" or \"up\", not \"press\""}));

}  // namespace
