/*
 * Turns the command line into an AppOptions record, or into one error line when something in it
 * cannot be used. A first word of "prefs" takes a short path of its own; otherwise parse_options
 * walks the arguments once from left to right, its value lambda moving the shared index past an
 * option's value. Numbers and sizes are checked here by small strict helpers, while options for
 * the device, analytics and ads layers are passed on as text in layer_options. Parsing stops at
 * the first bad argument, so after a false return the record may be partly filled and should not
 * be used.
 */
#include "app/app_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/ads_sdk/ads_config.h"

namespace app {
namespace {

// The whole string has to be a number: strtod stops at the first character it can't use, so "1.5s"
// leaves end short of the string's end and is refused. The empty string needs its own test,
// because there end and the string's end coincide. isfinite turns away "inf", "nan" and values
// that overflow.
bool to_double(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(v);
}

// For "1280x720" the split is at index 4 and gives "1280" and "720". from_chars must use up both
// halves, so "1280x720x2" fails at the second x and "x720" fails on its empty first half. Both
// sides must lie in 64..16384, which also rules out negatives. w and h may be written even when
// the result is false.
bool to_size(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    auto a = s.substr(0, x), b = s.substr(x + 1);
    auto r1 = std::from_chars(a.data(), a.data() + a.size(), w);
    auto r2 = std::from_chars(b.data(), b.data() + b.size(), h);
    return r1.ec == std::errc() && r1.ptr == a.data() + a.size() && r2.ec == std::errc() &&
           r2.ptr == b.data() + b.size() && w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

// Options the lower layers parse themselves; true = takes a value.
struct LayerOption {
    const char* name;
    bool value;
};
// A new option for a lower layer needs an entry here, or parse_options refuses it as unknown;
// names starting with --ads- are matched before this table is consulted.
constexpr LayerOption kLayerOptions[] = {
    {"--platform", true},  {"--offline", false},      {"--memory-mb", true}, {"--store-app", true},
    {"--screen", true},    {"--analytics", true},     {"--analytics-deps", true},
};

}  // namespace

std::string usage() {
    // A raw string: line breaks and spaces are printed as they stand, and the text starts right
    // after the parenthesis so that no blank line comes first.
    return R"(velmora - a 3D rescue game: fly the helicopter, drive the ambulance.

Usage:
  velmora [options]                      start the game in a window
  velmora --headless [options]           run the frame loop without a window
  velmora prefs dump|get KEY|set KEY VALUE|set-string KEY TEXT|reset [--data-dir DIR]
  velmora --list-components [--json]     every component type with its fields and methods
  velmora --check-content [DIR]          load every scene and prefab; report every error

Common options:
  --scene NAME          start in this scene of the build list (default: the first)
  --data-dir DIR        saved state, screenshots and analytics (default $XDG_DATA_HOME/velmora)
  --content DIR         content folder (default ./content or $VELMORA_CONTENT)
  --log FILE            also append the log to FILE (past 8 MB it becomes FILE.1)
  --quiet               no log on stderr
  --input FILE          input script (see README): clicks, keys, axes, sliders, app pause
  --dump FILE           where the input script's dump lines go (default: the log)
  --replay FILE         play a recorded session back frame-exactly
Headless:
  --seconds S | --frames N   how long to run (default: until the script quits, else 10 s)
  --dt SECONDS          fixed frame delta (default 1/60)
  --bot NAME            drive the level with a waypoint bot (see tests/playthrough)
Window:
  --window WxH          window size (default 1280x720); --fullscreen; F11 toggles
  --quit-after S        quit after S seconds
  --print-fps           vsync off; print the frame rate and the start-up time at exit
  --screenshot-at S:FILE   save a screenshot at S seconds (repeatable)
  --bot NAME, --dt SECONDS   as headless: the bot plays in the window, in fixed steps
  --screenshot-when-done FILE   with --bot: a screenshot a second after the bot is done, then quit
  --record FILE         record this session's input for --replay
Device, services and ads (for testing every branch):
  --platform android|ios|desktop   --offline   --memory-mb N   --store-app present|absent
  --screen WxH          reported screen size
  --analytics fail      every analytics send fails;  --analytics-deps NAME  dependency check fails
  --ads-fill 0..1  --ads-latency S  --ads-seed N  --ads-video-seconds S  --ads-interstitial-seconds S
  --ads-close-early  --ads-auto-close on|off  --ads-overlay on|off
  --help                this text
)";
}

bool parse_options(int argc, char** argv, AppOptions& o, std::string& error) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::size_t i = 0;
    // "prefs" counts as a command just in first place. Words other than --data-dir are kept in
    // order and unchecked, so a text to store may itself begin with "--".
    if (!args.empty() && args[0] == "prefs") {
        for (i = 1; i < args.size(); ++i) {
            if (args[i] == "--data-dir") {
                // The comma operator sets the error and then yields false, the form used for the
                // short error returns throughout this function.
                if (i + 1 >= args.size()) return error = "--data-dir needs a folder", false;
                o.data_dir = args[++i];
            } else {
                o.prefs_args.push_back(args[i]);
            }
        }
        if (o.prefs_args.empty()) return error = "prefs needs a command: dump, get, set, set-string or reset", false;
        return true;
    }
    // Fetches the argument after the current one and advances i, so the main loop doesn't read the
    // value as an option. In "--scene --quiet" the second word looks like an option, and --scene
    // is reported as lacking a value. A single dash passes: "--dt -1" gets through here and fails
    // the range check instead. A bare "--" passes too.
    auto value = [&](const std::string& opt, std::string& v) {
        if (i + 1 >= args.size() || (args[i + 1].rfind("--", 0) == 0 && args[i + 1].size() > 2)) {
            error = opt + " needs a value";
            return false;
        }
        v = args[++i];
        return true;
    };
    // A repeated option overwrites its earlier value, except for screenshots and layer options,
    // which accumulate. --help doesn't end the loop, so a bad option after it still makes the
    // parse fail.
    for (i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fresh for each argument, so a layer option without a value is stored with an empty
        // string and not with the value of an earlier option.
        std::string v;
        double d = 0;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--list-components") o.list_components = true;
        else if (a == "--json") o.json = true;
        else if (a == "--quiet") o.quiet = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--print-fps") o.print_fps = true;
        else if (a == "--check-content") {
            o.check_content = true;
            // The folder is optional: a following word that starts with "--" is left for the next
            // turn of the loop, and check_dir stays empty.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.check_dir = args[++i];
        } else if (a == "--scene") {
            if (!value(a, o.scene)) return false;
        } else if (a == "--input") {
            if (!value(a, v)) return false;
            o.input = v;
        } else if (a == "--dump") {
            if (!value(a, v)) return false;
            o.dump_file = v;
        } else if (a == "--bot") {
            if (!value(a, o.bot)) return false;
        } else if (a == "--data-dir") {
            if (!value(a, v)) return false;
            o.data_dir = v;
        } else if (a == "--content") {
            if (!value(a, v)) return false;
            o.content_dir = v;
        } else if (a == "--log") {
            if (!value(a, v)) return false;
            o.log_file = v;
        } else if (a == "--record" || a == "--replay") {
            if (!value(a, v)) return false;
            (a == "--record" ? o.record : o.replay) = v;
        } else if (a == "--seconds" || a == "--dt" || a == "--quit-after") {
            if (!value(a, v)) return false;
            // Zero and negative durations are refused for all three options, and --dt has an upper
            // bound as well: "--dt 0.02" is accepted, "--dt 2" is not, while "--seconds 2" is
            // fine.
            if (!to_double(v, d) || d <= 0 || (a == "--dt" && d > 1))
                return error = a + ": bad value \"" + v + "\" (a positive number of seconds" +
                               (a == "--dt" ? ", at most 1)" : ")"),
                       false;
            if (a == "--seconds") o.seconds = d;
            else if (a == "--dt") o.dt = d, o.dt_given = true;
            else o.quit_after = d;
        } else if (a == "--frames") {
            if (!value(a, v)) return false;
            long n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // "60" is accepted; "60f" and "6e1" stop before the end of the text, and a number too
            // large for long sets ec.
            if (ec != std::errc() || p != v.data() + v.size() || n <= 0)
                return error = "--frames: bad value \"" + v + "\" (a positive whole number)", false;
            o.frames = n;
        } else if (a == "--window") {
            if (!value(a, v)) return false;
            if (!to_size(v, o.window_w, o.window_h)) return error = "--window: bad size \"" + v + "\" (WxH)", false;
        } else if (a == "--screenshot-when-done") {
            if (!value(a, v)) return false;
            o.screenshot_when_done = v;
        } else if (a == "--screenshot-at") {
            if (!value(a, v)) return false;
            auto colon = v.find(':');
            // The first colon splits the value, so later ones belong to the file name:
            // "2.5:a:b.png" means 2.5 seconds and "a:b.png". Zero is a valid time here, unlike for
            // the durations above. "3:" is refused because no file name follows.
            if (colon == std::string::npos || !to_double(v.substr(0, colon), d) || d < 0 || colon + 1 >= v.size())
                return error = "--screenshot-at: expected SECONDS:FILE, got \"" + v + "\"", false;
            o.screenshots.emplace_back(d, v.substr(colon + 1));
        } else if (a.rfind("--ads-", 0) == 0) {
            // The ads layer decides whether a name takes a value. Neither the name nor the value
            // is judged here; both go into layer_options for that layer.
            if (platform::ads::ads_option_takes_value(a)) {
                if (!value(a, v)) return false;
            }
            o.layer_options.emplace_back(a, v);
        } else {
            bool known = false;
            for (auto& lo : kLayerOptions)
                if (a == lo.name) {
                    known = true;
                    if (lo.value && !value(a, v)) return false;
                    o.layer_options.emplace_back(a, v);
                }
            if (!known) return error = "unknown option \"" + a + "\" (see --help)", false;
        }
    }
    return true;
}

}  // namespace app
