/*
 * Parses the command line and hands over to exactly one job: help, the prefs command, the
 * component list, the content check, a headless run or the desktop game. The first match wins, and
 * its result becomes the exit status.
 */
#include <iostream>

#include "app/app_options.h"
#include "app/content_tools.h"
#include "app/engine_setup.h"
#include "app/headless_driver.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_cli.h"
#include "app/desktop_driver.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    std::string error;
    if (!app::parse_options(argc, argv, options, error)) {
        std::cerr << "velmora: " << error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }
    // Logging is set up before any of the jobs below, so it covers them all.
    if (options.quiet) engine::set_log_echo(false);
    if (!options.log_file.empty() && !engine::set_log_file(options.log_file.string())) {
        std::cerr << "velmora: cannot open log file " << options.log_file << "\n";
        return 2;
    }
    if (!options.prefs_args.empty())
        return engine::prefs_command(options.prefs_args, app::data_dir_for(options), std::cout, std::cerr);
    if (options.list_components) return app::list_components(options.json, std::cout);
    if (options.check_content) {
        // A directory given for the check wins over the general content directory. With neither,
        // "content" is looked up relative to the working directory.
        auto dir = !options.check_dir.empty() ? options.check_dir
                   : !options.content_dir.empty() ? options.content_dir
                                                  : std::filesystem::path("content");
        return app::check_content(dir, std::cout, std::cerr);
    }
    if (options.headless) return app::run_headless(options);
    return app::run_desktop(options);
}
