// The game's performance report, level by level.
//
//   report --level NAME [--seconds S] [--dt D]
//       Plays one level headless in this process (its playthrough plan from
//       tests/playthrough when it has one, else the seeded monkey) and prints
//       one JSON line: frame cost p50/p99/max of game + engine (physics
//       included), scene load time, first frame, peak resident memory.
//       Run each level in its own process so that peak memory is its own.
//   report --summary RUNS.jsonl [--fps FPS.txt] [--png CHART.png]
//       Prints the table of every run against the targets and draws it as a
//       chart. FPS.txt holds "SCENE fps: ..." lines of `velmora --print-fps`.
//
// tools/perf_report.sh runs the whole thing and writes docs/perf/.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/bots.h"
#include "app/engine_setup.h"
#include "bench/report_chart.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Targets the game is held to.
constexpr double kFrameP99TargetMs = 2.0;
constexpr double kLoadTargetMs = 150.0;
constexpr double kPeakTargetMb = 200.0;
constexpr double kFpsTarget = 60.0;
constexpr double kStartupTargetS = 0.5;

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Peak resident set of this process (VmHWM), in MiB.
double peak_resident_mb() {
    // The kernel gives the figure in kB after some blanks: atof skips those and stops at the unit,
    // so "204800 kB" becomes 200. The result is -1 when the file or the line isn't there.
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

// Takes the samples by value, so sorting leaves the caller's vector in frame order. No samples
// give 0, which happens when a run ends before its second frame.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Rounds to the nearest rank without interpolating: 101 samples at p = 0.99 give index 99, and
    // 4 samples at p = 0.5 give 1.5, rounded up to index 2.
    const auto i = std::min(v.size() - 1, std::size_t(std::floor(p * double(v.size() - 1) + 0.5)));
    return v[i];
}

// Returns 0 once the JSON line is printed, 2 when the engine or bot can't be made and 3 when the
// scene doesn't load. Logged errors and a plan that timed out don't change the status; they only
// show in the JSON.
int run_level(const std::string& scene, double max_seconds, double dt) {
    engine::set_log_echo(false);
    // The monkey would otherwise hop to the next scene every few seconds.
    setenv("VELMORA_MONKEY_SCENE_SECONDS", "1e9", 1);
    // The process id keeps runs that go on at the same time out of each other's data. The
    // directory is cleared first, as an earlier process with the same id may have left one behind.
    const auto data = std::filesystem::temp_directory_path() / ("velmora-report-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);

    app::AppOptions o;
    o.headless = true;
    o.content_dir = std::filesystem::path(VELMORA_SOURCE_DIR) / "content";
    o.data_dir = data;
    std::string error;
    auto e = app::make_engine(o, true, error);
    if (!e) {
        std::fprintf(stderr, "report: %s\n", error.c_str());
        return 2;
    }
    const auto plan = std::filesystem::path(VELMORA_SOURCE_DIR) / "tests" / "playthrough" / (scene + ".json");
    const bool has_plan = std::filesystem::exists(plan);
    auto bot = app::make_bot(has_plan ? "plan:" + plan.string() : "monkey-seeded");
    if (!bot) {
        std::fprintf(stderr, "report: no bot for %s\n", scene.c_str());
        return 2;
    }

    auto& scenes = e->scenes();
    // load_scene() only asks for the scene and process_pending() carries the request out, so the
    // timing spans both. The check on active_name() below relies on the switch being done by then.
    const auto load0 = Clock::now();
    const bool requested = scenes.load_scene(scene);
    scenes.process_pending();
    const double load_ms = ms_since(load0);
    if (!requested || scenes.active_name() != scene) {
        std::fprintf(stderr, "report: scene \"%s\" failed to load\n", scene.c_str());
        for (auto& le : scenes.last_errors()) std::fprintf(stderr, "  %s\n", le.text().c_str());
        return 3;
    }

    std::vector<double> frame_ms;
    frame_ms.reserve(std::size_t(max_seconds / dt) + 1);
    double first_frame_ms = 0;
    bool first = true;
    double now = 0;
    std::string end = "time limit";
    // `now` is simulated time, not wall-clock time. Adding 1/60 over and over can end a hair below
    // the limit, and without the 1e-9 of slack that would run one frame too many.
    while (now < max_seconds - 1e-9) {
        if (!bot->step(*e, now)) {
            end = "bot finished";
            break;
        }
        // The clock starts after the bot's step, so the cost of deciding what to press is not
        // counted as frame cost.
        const auto t0 = Clock::now();
        e->frame(dt);
        const double ms = ms_since(t0);
        // The first frame runs every component's start: counted apart.
        if (first)
            first_frame_ms = ms;
        else
            frame_ms.push_back(ms);
        first = false;
        now += dt;
        if (e->quit_requested()) {
            end = "quit";
            break;
        }
    }
    int errors = 0;
    bool plan_failed = false;
    // Each line of level Error counts one. A plan's time-out is known only from its log text,
    // which must start with "plan step" and contain "timed out"; it replaces whatever reason the
    // loop gave for ending.
    for (auto& line : engine::log_lines()) {
        errors += line.level == engine::LogLevel::Error;
        plan_failed =
            plan_failed || (line.text.rfind("plan step", 0) == 0 && line.text.find("timed out") != std::string::npos);
    }
    if (plan_failed) end = "plan timed out";
    const std::string final_scene = scenes.active_name();
    const auto ticks = e->time().physics_steps;
    const auto dropped = e->time().dropped_steps;
    // The figures above are copied out first because they live in the engine. The data directory
    // goes only after the engine that used it.
    e.reset();
    std::filesystem::remove_all(data);

    // summarize() looks these keys up by name and falls back to a default when one is missing, so
    // a renamed key has to change there too. `frames` adds back the first frame, which the
    // percentiles leave out. The peak is a high-water mark, so reading it after the engine is gone
    // loses nothing.
    json r = {{"scene", scene},
              {"bot", has_plan ? "plan" : "monkey"},
              {"end", end},
              {"final_scene", final_scene},
              {"game_seconds", now},
              {"frames", frame_ms.size() + 1},
              {"ticks", ticks},
              {"dropped_ticks", dropped},
              {"p50_ms", percentile(frame_ms, 0.50)},
              {"p99_ms", percentile(frame_ms, 0.99)},
              {"max_ms", frame_ms.empty() ? 0.0 : *std::max_element(frame_ms.begin(), frame_ms.end())},
              {"first_frame_ms", first_frame_ms},
              {"load_ms", load_ms},
              {"peak_mb", peak_resident_mb()},
              {"error_lines", errors}};
    // dump() without an indent keeps the object on one line, which summarize() needs as it parses
    // line by line.
    std::printf("%s\n", r.dump().c_str());
    return 0;
}

// -1 stands for "not measured" in each field; fmt() prints it as a dash.
struct RenderFigures {
    double fps = -1;
    double p99_ms = -1;
    double first_frame_s = -1;
};

// "SCENE fps: 63.1 frames/s over 590 frames (mean 15.85 ms, p99 21.02 ms); first frame 0.312 s after start"
std::map<std::string, RenderFigures> read_fps(const std::filesystem::path& file) {
    // Keyed by the first word of the line. A later line for the same scene replaces the earlier
    // one, and a file that can't be opened gives an empty map, so the levels just show no frame
    // rate.
    std::map<std::string, RenderFigures> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string scene;
        if (!(s >> scene)) continue;
        const auto at = line.find("fps:");
        if (at == std::string::npos) continue;
        RenderFigures f;
        unsigned long frames = 0;
        double mean = 0;
        // One matched number is enough to keep the line; fields that sscanf doesn't reach stay at
        // -1. `frames` and `mean` are read only to get past them to the p99.
        if (std::sscanf(line.c_str() + at,
                        "fps: %lf frames/s over %lu frames (mean %lf ms, p99 %lf ms); first frame %lf", &f.fps, &frames,
                        &mean, &f.p99_ms, &f.first_frame_s) >= 1)
            out[scene] = f;
    }
    return out;
}

std::string fmt(double v, int decimals) {
    if (v < 0) return "-";
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

// Missed targets are printed and counted but still return 0. Only a runs file that can't be read
// or a chart that can't be drawn returns 2.
int summarize(const std::filesystem::path& runs_file, const std::filesystem::path& fps_file,
              const std::filesystem::path& png) {
    std::vector<json> runs;
    std::ifstream in(runs_file);
    if (!in) {
        std::fprintf(stderr, "report: cannot read %s\n", runs_file.c_str());
        return 2;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Lets other output stand between the JSON lines without a warning.
        if (line.empty() || line[0] != '{') continue;
        try {
            runs.push_back(json::parse(line));
        } catch (const std::exception& ex) {
            std::fprintf(stderr, "report: %s: skipping a broken line (%s)\n", runs_file.c_str(), ex.what());
        }
    }
    const auto fps = fps_file.empty() ? std::map<std::string, RenderFigures>{} : read_fps(fps_file);

    std::printf("%-11s %-6s %-14s %7s %6s %7s %7s %7s %8s %8s %7s %7s  %s\n", "level", "bot", "end", "game s", "frames",
                "p50 ms", "p99 ms", "max ms", "load ms", "peak MB", "fps", "rnd p99", "misses");
    std::vector<report_chart::Row> rows;
    int misses = 0;
    for (const auto& r : runs) {
        report_chart::Row row;
        row.label = r.value("scene", "?");
        row.p50_ms = r.value("p50_ms", 0.0);
        row.p99_ms = r.value("p99_ms", 0.0);
        row.load_ms = r.value("load_ms", 0.0);
        row.peak_mb = r.value("peak_mb", 0.0);
        auto f = fps.find(row.label);
        row.fps = f == fps.end() ? -1 : f->second.fps;
        std::string miss;
        // Builds this row's list, such as "frame p99, load", and adds to the total that spans all
        // rows.
        auto add = [&](bool bad, const char* what) {
            if (!bad) return;
            miss += (miss.empty() ? "" : ", ") + std::string(what);
            ++misses;
        };
        add(row.p99_ms >= kFrameP99TargetMs, "frame p99");
        add(row.load_ms >= kLoadTargetMs, "load");
        add(row.peak_mb >= kPeakTargetMb, "memory");
        // The first test keeps a level without a rendered run, held as -1, from counting as a
        // miss.
        add(row.fps >= 0 && row.fps < kFpsTarget, "fps");
        std::printf("%-11s %-6s %-14s %7.1f %6ld %7.3f %7.3f %7.2f %8.1f %8.1f %7s %7s  %s\n", row.label.c_str(),
                    r.value("bot", "?").c_str(), r.value("end", "?").c_str(), r.value("game_seconds", 0.0),
                    r.value("frames", 0L), row.p50_ms, row.p99_ms, r.value("max_ms", 0.0), row.load_ms, row.peak_mb,
                    fmt(row.fps, 1).c_str(), f == fps.end() ? "-" : fmt(f->second.p99_ms, 1).c_str(),
                    miss.empty() ? "none" : miss.c_str());
        rows.push_back(row);
    }
    std::printf("targets: headless frame p99 < %.0f ms, load < %.0f ms, peak memory < %.0f MB, rendered >= %.0f fps\n",
                kFrameP99TargetMs, kLoadTargetMs, kPeakTargetMb, kFpsTarget);
    double startup = -1;
    if (auto s = fps.find("Splash"); s != fps.end()) startup = s->second.first_frame_s;
    if (startup >= 0) {
        std::printf("start-up to the splash on screen: %.3f s (target < %.1f s)%s\n", startup, kStartupTargetS,
                    startup < kStartupTargetS ? "" : "  MISSED");
        // Start-up belongs to no level's row but still counts in the total below.
        misses += startup >= kStartupTargetS;
    }
    std::printf("%d target%s missed over %zu levels\n", misses, misses == 1 ? "" : "s", runs.size());

    if (!png.empty()) {
        report_chart::Targets t{kFrameP99TargetMs, kLoadTargetMs, kPeakTargetMb, kFpsTarget};
        std::string error;
        const auto font = std::filesystem::path(VELMORA_SOURCE_DIR) / "content" / "fonts" / "DejaVuSans.ttf";
        std::string subtitle =
            "headless frame cost (game + engine + physics) at 60 Hz, load, peak memory; "
            "rendered frame rate at 1280x720";
        if (startup >= 0) subtitle += "; start-up to splash " + fmt(startup, 2) + " s";
        if (!report_chart::draw(rows, t, "Velmora performance by level", subtitle, font, png, error)) {
            std::fprintf(stderr, "report: %s\n", error.c_str());
            return 2;
        }
        std::printf("chart: %s\n", png.c_str());
    }
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: report --level NAME [--seconds S] [--dt D]\n"
                 "       report --summary RUNS.jsonl [--fps FPS.txt] [--png CHART.png]\n");
    return 2;
}

}  // namespace

// `--level` wins when `--summary` is given as well. An option that comes last without its value
// falls through to the usage text.
int main(int argc, char** argv) {
    std::string level;
    std::filesystem::path summary, fps, png;
    double seconds = -1, dt = 1.0 / 60;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--level" && has_value)
            level = argv[++i];
        else if (a == "--seconds" && has_value)
            seconds = std::atof(argv[++i]);
        else if (a == "--dt" && has_value)
            dt = std::atof(argv[++i]);
        else if (a == "--summary" && has_value)
            summary = argv[++i];
        else if (a == "--fps" && has_value)
            fps = argv[++i];
        else if (a == "--png" && has_value)
            png = argv[++i];
        else
            return usage();
    }
    // Written as a negated range so that NaN is refused as well, along with the 0 that atof gives
    // for text that is no number. run_level() divides by dt and adds it up to reach its time
    // limit.
    if (!(dt > 0 && dt <= 0.25)) return usage();
    if (!level.empty()) {
        const bool has_plan = std::filesystem::exists(std::filesystem::path(VELMORA_SOURCE_DIR) / "tests" /
                                                      "playthrough" / (level + ".json"));
        // A plan ends when the level is done; the monkey gets a minute.
        if (seconds <= 0) seconds = has_plan ? 300 : 60;
        return run_level(level, seconds, dt);
    }
    if (!summary.empty()) return summarize(summary, fps, png);
    return usage();
}
