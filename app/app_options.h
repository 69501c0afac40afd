#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// Everything the command line can say. Parsing never exits: a bad option
// yields an error line for main() to print.
struct AppOptions {
    bool help = false;
    bool headless = false;
    bool list_components = false;
    bool json = false;
    bool check_content = false;
    std::filesystem::path check_dir;
    std::vector<std::string> prefs_args;  // `velmora prefs ...`
    std::string scene;                    // name in the build list
    std::filesystem::path input;
    std::filesystem::path dump_file;      // the script's `dump` lines; empty: the log
    std::optional<double> seconds;
    std::optional<long> frames;
    double dt = 1.0 / 60.0;
    bool dt_given = false;  // --dt on the command line: a window runs fixed steps too
    std::filesystem::path data_dir;
    std::filesystem::path log_file;
    std::filesystem::path content_dir;
    std::string bot;  // headless waypoint bot name
    bool quiet = false;
    // Desktop
    int window_w = 1280, window_h = 720;
    bool fullscreen = false;
    std::optional<double> quit_after;
    bool print_fps = false;  // frame rate and start-up time on stdout at exit (vsync off)
    std::vector<std::pair<double, std::filesystem::path>> screenshots;
    std::filesystem::path screenshot_when_done;  // windowed --bot: the screen a second after its plan ends
    std::filesystem::path record, replay;
    // Options owned by the device, analytics and ads layers, in order.
    std::vector<std::pair<std::string, std::string>> layer_options;
};

// False with `error` set (one clear line) for a bad command line.
bool parse_options(int argc, char** argv, AppOptions& out, std::string& error);
std::string usage();

}  // namespace app
