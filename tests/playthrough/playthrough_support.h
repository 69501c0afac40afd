#pragma once
// Runs the real game binary on a plan, as a player's machine would.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace playthrough {

namespace fs = std::filesystem;

inline const fs::path kSource = VELMORA_SOURCE_DIR;

inline std::vector<std::string> build_list() {
    std::ifstream in(kSource / "content" / "build.json");
    return nlohmann::json::parse(in)["scenes"].get<std::vector<std::string>>();
}

inline std::vector<fs::path> plan_files() {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(kSource / "tests" / "playthrough"))
        if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

inline std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The end of a long log, enough to see why a run failed.
inline std::string tail(const std::string& log) { return log.substr(log.size() > 4000 ? log.size() - 4000 : 0); }

// How a run ended: the exit status, or 128 + the signal that ended it.
// -1 when it could not be started.
inline int run(const std::vector<std::string>& args, const fs::path& log) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        // The test reads the game's log from its output, whatever the suite's quiet setting.
        unsetenv("VELMORA_QUIET");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Plays `scene` headless with the plan bot in the data directory `dir`; the
// game's output goes to dir/game.log.
inline int play(const std::string& scene, const fs::path& plan, const fs::path& dir) {
    return run({VELMORA_BINARY, "--headless", "--content", (kSource / "content").string(), "--scene", scene, "--bot",
                "plan:" + plan.string(), "--data-dir", dir.string(), "--seconds", "420"},
               dir / "game.log");
}

// What `velmora prefs get KEY` prints, without the line break; "" when absent.
inline std::string stored(const fs::path& dir, const std::string& key) {
    const fs::path out = dir / ("key-" + std::to_string(getpid()) + ".txt");
    if (run({VELMORA_BINARY, "prefs", "get", key, "--data-dir", dir.string()}, out) != 0) return {};
    std::string v = read_file(out);
    v.erase(std::remove_if(v.begin(), v.end(), [](char c) { return c == '\n' || c == '\r'; }), v.end());
    return v;
}

}  // namespace playthrough
