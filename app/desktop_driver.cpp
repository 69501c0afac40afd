#include "app/desktop_driver.h"

#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

#include "app/attempt_playback.h"
#include "app/attempt_recorder.h"
#include "app/bots.h"
#include "app/desktop_services.h"
#include "app/desktop_window.h"
#include "app/engine_setup.h"
#include "app/input_script.h"
#include "app/replay.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/device/replay_desk.h"
#include "engine/input/input_module.h"
#include "engine/render/components.h"
#include "engine/render/render_module.h"
#include "engine/ui/ui_module.h"

namespace app {

namespace {

// The same overrides make_engine() applied, so the desktop leaves them alone.
engine::DeviceOverrides device_overrides(const AppOptions& o) {
    engine::DeviceOverrides d;
    std::string ignored;  // make_engine() has already refused bad values
    engine::read_device_environment(d, ignored);
    for (auto& [opt, value] : o.layer_options)
        if (engine::is_device_option(opt)) engine::parse_device_option(opt, value, d, ignored);
    return d;
}

// Seconds since the kernel started this process, so that the start-up figure
// includes loading the program and its libraries; -1 when unknown.
double process_age_seconds() {
    std::ifstream in("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto name_end = stat.rfind(')');  // the command name may hold spaces
    if (name_end == std::string::npos) return -1;
    std::istringstream fields(stat.substr(name_end + 1));
    std::string field;
    unsigned long long start_ticks = 0;
    for (int n = 3; n <= 22 && fields >> field; ++n)  // field 22: start time in clock ticks after boot
        if (n == 22) start_ticks = std::strtoull(field.c_str(), nullptr, 10);
    timespec now{};
    if (start_ticks == 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - double(start_ticks) / double(sysconf(_SC_CLK_TCK));
}

// --print-fps: the rate the renderer reaches and how long the first frame took to show.
class FrameRateReport {
public:
    void frame_shown() {
        const auto now = std::chrono::steady_clock::now();
        if (frames_++ == 0)
            first_frame_age_ = process_age_seconds();
        else
            frame_ms_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        last_ = now;
    }
    void print() {
        double total = 0;
        for (double ms : frame_ms_) total += ms;
        std::sort(frame_ms_.begin(), frame_ms_.end());
        const double p99 =
            frame_ms_.empty() ? 0 : frame_ms_[std::min(frame_ms_.size() - 1, frame_ms_.size() * 99 / 100)];
        std::printf("fps: %.1f frames/s over %zu frames (mean %.2f ms, p99 %.2f ms); first frame %.3f s after start\n",
                    total > 0 ? 1000.0 * double(frame_ms_.size()) / total : 0.0, frame_ms_.size(),
                    frame_ms_.empty() ? 0.0 : total / double(frame_ms_.size()), p99, first_frame_age_);
        std::fflush(stdout);
    }

private:
    long frames_ = 0;
    double first_frame_age_ = -1;
    std::chrono::steady_clock::time_point last_;
    std::vector<double> frame_ms_;
};

}  // namespace

std::unique_ptr<DesktopServices> add_desktop_modules(engine::Engine& engine, DesktopWindow& window,
                                                     const AppOptions& options) {
    auto& render = engine.add_module<engine::render::RenderModule>();
    const glm::ivec2 d = window.drawable_size();
    render.set_drawable_size(d.x, d.y);
    if (auto* ui = engine.module<engine::ui::UiModule>()) ui->set_screen_size({float(d.x), float(d.y)});
    if (auto* in = engine.module<engine::input::InputModule>()) in->set_screen_size({float(d.x), float(d.y)});
    // The details are in the log; the player needs to know why the level did not start.
    engine.scenes().set_load_failed_handler([&render](const std::string& scene, const std::vector<engine::LoadError>&) {
        render.show_notice("\"" + scene + "\" could not be loaded: its file is damaged (see the log)", 5.0f);
    });
    return std::make_unique<DesktopServices>(engine, window, data_dir_for(options), device_overrides(options));
}

void hear_from_main_camera(engine::Engine& engine) {
    auto* audio = engine::audio::audio();
    if (!audio) return;
    const engine::render::Camera* main = nullptr;
    for (auto* c : engine.all<engine::render::Camera>())
        if (c->viewport.z * c->viewport.w >= 0.5f && (!main || c->depth >= main->depth)) main = c;
    if (!main) return;
    const auto& t = main->transform();
    audio->set_listener_pose(t.position(), t.forward(), t.up());
}

int run_desktop(const AppOptions& o) {
    std::optional<ReplayPlayer> replay;
    if (!o.replay.empty()) {
        std::string err;
        auto r = load_replay(o.replay, err);
        if (!r) {
            std::cerr << "velmora: " << err << "\n";
            return 2;
        }
        replay.emplace(std::move(*r));
    }
    // An input script plays on top of live input (demos, screenshots of screens).
    std::optional<ScriptPlayer> script;
    if (!o.input.empty()) {
        std::string err;
        script = load_input_script(o.input, err);
        if (!script) {
            std::cerr << "velmora: " << err << "\n";
            return 2;
        }
        script->set_dump_file(o.dump_file);
    }
    // A bot plays in the window as it does headless (gallery shots, demos).
    std::unique_ptr<Bot> bot;
    if (std::string why; !o.bot.empty() && !(bot = make_bot(o.bot, &why))) {
        std::cerr << "velmora: " << (why.empty() ? "unknown bot \"" + o.bot + "\"" : why) << "\n";
        return 2;
    }
    std::optional<double> bot_done_at;
    DesktopWindow window;
    std::string error;
    if (!window.open(std::clamp(o.window_w, 320, 16384), std::clamp(o.window_h, 240, 16384), o.fullscreen, error)) {
        std::cerr << "velmora: " << error << "\n";
        return 2;
    }
    // A bot or a script chooses when the app goes to the background (`app
    // pause`); the desktop's focus changes would freeze the game under it.
    window.set_pauses_in_background(!bot && !script);
    // Measuring the renderer: frames as fast as it can draw them.
    if (o.print_fps) SDL_GL_SetSwapInterval(0);
    auto engine = make_engine(o, false, error);
    if (!engine) {
        std::cerr << "velmora: " << error << "\n";
        return 2;
    }
    auto services = add_desktop_modules(*engine, window, o);
    auto& render = *engine->module<engine::render::RenderModule>();

    std::string scene;
    if (int rc = start_scene(*engine, o.scene, replay ? replay->replay().scene : std::string(), scene)) return rc;

    ReplayRecorder recorder;
    if (!o.record.empty() && !recorder.open(o.record, scene, error)) {
        std::cerr << "velmora: " << error << "\n";
        return 2;
    }
    // Every level attempt is kept in memory for the completion screen's
    // replay buttons (not while a replay drives the session).
    AttemptRecorder attempts;
    bool watch_requested = false;
    if (!replay) {
        auto& desk = engine->add_module<engine::ReplayDesk>();
        desk.has_attempt = [&attempts] { return attempts.has_attempt(); };
        desk.watch = [&watch_requested] { watch_requested = true; };
        desk.save = [&attempts, &o](std::string& err) -> std::optional<std::filesystem::path> {
            const auto stamp =
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count();
            auto file =
                data_dir_for(o) / "replays" / (attempts.attempt().scene + "-" + std::to_string(stamp) + ".vmreplay");
            if (!attempts.save(file, err)) return std::nullopt;
            return file;
        };
    }
    // The session's first frame starts from the window as it is.
    std::vector<ReplayEvent> pending;
    {
        glm::ivec2 d = window.drawable_size();
        pending.push_back({ReplayEvent::Kind::Screen, d.x, d.y});
    }
    auto shots = o.screenshots;
    std::stable_sort(shots.begin(), shots.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::size_t next_shot = 0;

    FrameRateReport fps;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double elapsed = 0;
    bool first = true;
    bool running = true;
    while (running && !engine->quit_requested()) {
        running = window.poll([&](const ReplayEvent& e) {
            // A replay drives the session: live input would make it diverge.
            if (!replay) pending.push_back(e);
            if (e.kind == ReplayEvent::Kind::Screen) render.set_drawable_size(e.a, e.b);
        });
        if (!running) break;
        auto now = Clock::now();
        double dt = first || o.dt_given ? o.dt : std::chrono::duration<double>(now - last).count();
        last = now;
        first = false;

        glm::ivec2 d = window.drawable_size();
        auto device_events = services->before_frame();
        if (replay) {
            if (!replay->apply_next(*engine, dt)) break;
            // The replayed screen size lays the UI out; the window shows it scaled.
        } else {
            attempts.before_frame(*engine);
            pending.insert(pending.end(), device_events.begin(), device_events.end());
            for (auto& e : pending) {
                recorder.event(e);
                apply_event(*engine, e);
            }
            recorder.frame(dt);
        }
        render.set_drawable_size(d.x, d.y);

        if (script && !script->apply_due(*engine, elapsed)) break;
        if (bot && !bot_done_at && !bot->step(*engine, elapsed)) bot_done_at = elapsed;
        engine->frame(dt);
        if (!replay) attempts.after_frame(*engine, pending, dt);
        pending.clear();
        run_gui_pass(*engine, render.gui(), float(d.x), float(d.y));
        render.finish_frame();
        services->after_frame();
        hear_from_main_camera(*engine);
        elapsed += dt;

        while (next_shot < shots.size() && elapsed + 1e-9 >= shots[next_shot].first) {
            std::string message;
            render.write_screenshot(shots[next_shot].second, 1, message);
            ++next_shot;
        }
        if (bot_done_at && !o.screenshot_when_done.empty() && elapsed >= *bot_done_at + 1.0) {
            std::string message;
            render.write_screenshot(o.screenshot_when_done, 1, message);
            break;
        }
        window.swap();
        if (o.print_fps) fps.frame_shown();
        if (o.quit_after && elapsed + 1e-9 >= *o.quit_after) break;
        if (watch_requested) {
            watch_requested = false;
            if (!play_attempt(window, o, attempts)) break;
            last = Clock::now();  // the time spent watching is no frame of the game
        }
        // Minimised: nothing to show, so don't spin a core at full speed.
        if (window.minimized()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    recorder.close();
    if (o.print_fps) fps.print();
    services.reset();
    engine.reset();  // shutdown commits the saved state while the GL context is still current
    return 0;
}

}  // namespace app
