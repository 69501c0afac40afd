#include <iostream>

#include "app/app_options.h"
#include "app/web_driver.h"
#include "engine/core/log.h"

// The page passes its query string as the command line (?scene=Level1 is
// --scene Level1), so the browser build takes the desktop's options.
int main(int argc, char** argv) {
    app::AppOptions options;
    std::string error;
    if (!app::parse_options(argc, argv, options, error)) {
        std::cerr << "velmora: " << error << "\n";
        return 2;
    }
    if (options.headless || options.list_components || options.check_content || !options.prefs_args.empty() ||
        !options.record.empty() || !options.replay.empty()) {
        std::cerr << "velmora: the browser build only plays; tools and replays run on the desktop\n";
        return 2;
    }
    if (options.quiet) engine::set_log_echo(false);
    return app::run_web(options);
}
