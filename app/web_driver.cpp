#include "app/web_driver.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>

#include "app/bots.h"
#include "app/desktop_driver.h"
#include "app/desktop_services.h"
#include "app/desktop_window.h"
#include "app/engine_setup.h"
#include "app/input_script.h"
#include "app/replay.h"
#include "app/web_storage.h"
#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_module.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/components.h"
#include "engine/render/render_module.h"

namespace app {

namespace {

EM_JS(int, web_inner_width, (), { return window.innerWidth | 0; });
EM_JS(int, web_inner_height, (), { return window.innerHeight | 0; });
EM_JS(int, web_online, (), { return navigator.onLine ? 1 : 0; });
// The page keeps the latest device orientation as gravity in the screen's
// frame (x right, y up, z out of the screen, in g); nothing until the
// browser has reported one.
EM_JS(int, web_tilt, (float* out), {
    const t = Module.velmoraTilt;
    if (!t) return 0;
    HEAPF32[out >> 2] = t[0];
    HEAPF32[(out >> 2) + 1] = t[1];
    HEAPF32[(out >> 2) + 2] = t[2];
    return 1;
});

class WebSession {
public:
    explicit WebSession(AppOptions options) : options_(std::move(options)), storage_(data_dir_for(options_)) {}

    // One animation frame. False when the session cannot go on.
    bool frame() {
        if (!engine_) {
            // The saved state must be back from IndexedDB before the store opens it.
            if (!storage_.ready()) return true;
            return start();
        }
        step();
        storage_.flush_if_changed();
        return true;
    }

    // The page is going away or out of sight: what the desktop commits at
    // shutdown is committed now, and sent to IndexedDB.
    void save_now() {
        if (!engine_) return;
        if (auto* prefs = engine_->module<engine::PrefsStore>()) {
            prefs->commit();
            prefs->wait_for_writes();
        }
        storage_.flush_now();
    }

    engine::Engine* engine() const { return engine_.get(); }
    long frames() const { return frames_; }

private:
    bool start() {
        std::string error;
        if (!options_.input.empty()) {
            script_ = load_input_script(options_.input, error);
            if (!script_) return fail(error);
        }
        if (!options_.bot.empty()) {
            bot_ = make_bot(options_.bot);
            if (!bot_) return fail("unknown bot \"" + options_.bot + "\"");
        }
        if (!window_.open(std::max(web_inner_width(), 320), std::max(web_inner_height(), 240), false, error))
            return fail(error);
        engine_ = make_engine(options_, false, error);
        if (!engine_) return fail(error);
        services_ = add_desktop_modules(*engine_, window_, web_overrides());
        render_ = engine_->module<engine::render::RenderModule>();
        if (auto* in = engine_->module<engine::input::InputModule>()) {
            in->set_accelerometer_source([]() -> std::optional<glm::vec3> {
                float g[3];
                if (!web_tilt(g)) return std::nullopt;
                return glm::vec3(g[0], g[1], g[2]);
            });
        }
        std::string scene;
        if (start_scene(*engine_, options_.scene, std::string(), scene) != 0)
            return fail("the first scene did not load");
        const glm::ivec2 d = window_.drawable_size();
        pending_.push_back({ReplayEvent::Kind::Screen, d.x, d.y});
        last_ = std::chrono::steady_clock::now();
        return true;
    }

    // The web has no route table: the browser says whether it is online.
    AppOptions web_overrides() const {
        AppOptions o = options_;
        o.layer_options.emplace_back("--offline", "");
        return o;
    }

    bool fail(const std::string& error) {
        std::cerr << "velmora: " << error << "\n";
        engine::log_error(error);
        return false;
    }

    // The desktop's frame order: input, device state, script and bot, the
    // engine's fixed and variable steps, the GUI pass, the device's requests.
    void step() {
        const auto now = std::chrono::steady_clock::now();
        // A hidden tab gets no animation frames; coming back must not
        // replay the whole absence at once.
        const double dt =
            frames_ == 0 ? 1.0 / 60.0 : std::min(std::chrono::duration<double>(now - last_).count(), 0.25);
        last_ = now;
        window_.poll([&](const ReplayEvent& e) {
            pending_.push_back(e);
            if (e.kind == ReplayEvent::Kind::Screen) render_->set_drawable_size(e.a, e.b);
        });
        const int online = web_online();
        if (online != online_sent_) {
            online_sent_ = online;
            pending_.push_back({ReplayEvent::Kind::Network, online});
        }
        const glm::ivec2 d = window_.drawable_size();
        auto device_events = services_->before_frame();
        pending_.insert(pending_.end(), device_events.begin(), device_events.end());
        for (auto& e : pending_) apply_event(*engine_, e);
        pending_.clear();
        render_->set_drawable_size(d.x, d.y);

        if (script_ && !script_finished_ && !script_->apply_due(*engine_, elapsed_)) script_finished_ = true;
        if (bot_ && !bot_finished_ && !bot_->step(*engine_, elapsed_)) bot_finished_ = true;
        engine_->frame(dt);
        run_gui_pass(*engine_, render_->gui(), float(d.x), float(d.y));
        render_->finish_frame();
        services_->after_frame();
        hear_from_main_camera(*engine_);
        elapsed_ += dt;
        ++frames_;
        window_.swap();
    }

    AppOptions options_;
    WebStorage storage_;
    DesktopWindow window_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<DesktopServices> services_;
    engine::render::RenderModule* render_ = nullptr;
    std::optional<ScriptPlayer> script_;
    std::unique_ptr<Bot> bot_;
    bool script_finished_ = false, bot_finished_ = false;
    std::vector<ReplayEvent> pending_;
    std::chrono::steady_clock::time_point last_;
    double elapsed_ = 0;
    long frames_ = 0;
    int online_sent_ = -1;
};

WebSession* session = nullptr;

void animation_frame(void*) {
    if (!session->frame()) emscripten_cancel_main_loop();
}

}  // namespace

int run_web(const AppOptions& options) {
    session = new WebSession(options);  // lives as long as the page
    emscripten_set_main_loop_arg(animation_frame, nullptr, 0, false);
    return 0;
}

}  // namespace app

extern "C" {

// Called by the page when it is hidden or closed (tools/web/shell.html).
EMSCRIPTEN_KEEPALIVE void velmora_save_now() {
    if (app::session) app::session->save_now();
}

// Read-only probes for the page and its tests.

EMSCRIPTEN_KEEPALIVE const char* velmora_scene() {
    static std::string name;
    auto* e = app::session ? app::session->engine() : nullptr;
    name = e && !e->scenes().has_pending() ? e->scenes().active_name() : std::string();
    return name.c_str();
}

// 1 when the object at `path` ("Canvas/ModeScreen/CareerButton") is active.
EMSCRIPTEN_KEEPALIVE int velmora_active(const char* path) {
    auto* e = app::session ? app::session->engine() : nullptr;
    return e && e->find(path) ? 1 : 0;
}

// The sideways tilt the input layer last read (0 without an accelerometer).
EMSCRIPTEN_KEEPALIVE float velmora_tilt() {
    auto* e = app::session ? app::session->engine() : nullptr;
    auto* in = e ? e->module<engine::input::InputModule>() : nullptr;
    return in ? in->tilt() : 0.0f;
}

EMSCRIPTEN_KEEPALIVE long velmora_frames() { return app::session ? app::session->frames() : 0; }

EMSCRIPTEN_KEEPALIVE int velmora_pref_int(const char* key, int fallback) {
    auto* e = app::session ? app::session->engine() : nullptr;
    auto* prefs = e ? e->module<engine::PrefsStore>() : nullptr;
    return prefs && prefs->has_key(key) ? prefs->get_int(key, fallback) : fallback;
}
}
