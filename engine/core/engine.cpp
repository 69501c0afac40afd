#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

std::filesystem::path default_content_dir() {
    if (const char* env = std::getenv("VELMORA_CONTENT"); env && *env) return env;
    return "content";
}
}  // namespace

Engine* Engine::current_or_null() { return g_current; }
Engine& Engine::current() {
    if (!g_current) throw MissingReference("no engine is running");
    return *g_current;
}
Engine& current() { return Engine::current(); }

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    content_dir_ = config_.content_dir.empty() ? default_content_dir() : config_.content_dir;
    g_current = this;
    // Game statics (crash flag, singletons, counters) start clean in every engine.
    StaticsRegistry::instance().reset_all();
    store_ = std::make_unique<ObjectStore>(*this, scheduler_);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    g_current = this;  // callbacks during teardown still find their engine
    for (auto& [t, m] : modules_) m->shutdown();
    // Tear the scene down through the usual callbacks, then drop modules.
    store_->tear_down();
    scheduler_.clear();
    store_->clear();
    found_modules_.clear();
    modules_.clear();
    if (g_current == this) g_current = nullptr;
}

void Engine::set_time_scale(float s) {
    if (!std::isfinite(s) || s < 0) s = 0;
    time_.time_scale = s;
}

void report_callback_error(const Component* c, const char* what, const char* message) {
    std::string who = c && c->attached() ? c->object().path() + " (" + c->type_name() + ")" : std::string("engine");
    log_error(who + " " + what + ": " + message);
}

// ---- the frame ------------------------------------------------------------------
//
// One frame, in this order:
//  1. input events become input state (modules' begin_frame); posted calls run
//  2. a scene switch requested during the previous frame takes effect
//  3. start for every enabled component that has not started yet
//  4. physics: accumulator += scaled delta; while accumulator >= fixed_step and
//     at most max_steps times: physics-step callbacks, then the physics module
//     (push transforms, step the world once, pull, trigger/collision callbacks);
//     whole ticks beyond max_steps are dropped and counted
//  5. per-frame update callbacks
//  6. due timed calls, then delayed routines resumed
//  7. late update callbacks
//  8. render
//  9. end-of-frame callbacks and routines waiting for the end of the frame
// 10. deferred destruction; modules' end_frame (the saved state commits)
// The code below keeps to that order; the numbers mark the steps.
void Engine::frame(double delta_seconds) {
    g_current = this;
    double dt = delta_seconds;
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    dt = std::min(dt, double(time_.max_delta));
    if (!std::isfinite(time_.time_scale) || time_.time_scale < 0) time_.time_scale = 0;

    time_.unscaled_delta = float(dt);
    const float scaled = float(dt * time_.time_scale);
    time_.delta = scaled;
    time_.time += scaled;
    time_.unscaled_time += dt;
    ++time_.frame_count;

    // 1
    drain_posted();
    for (auto& [t, m] : modules_) m->begin_frame(float(dt));
    // 2
    const int switches = scenes_->switch_count();
    scenes_->process_pending();
    // A new scene starts on a whole tick: how the previous scene's frames
    // happened to divide the time must not shift its steps, or a recording
    // of it would not play back the same in a fresh engine.
    if (scenes_->switch_count() != switches) accumulator_ = 0;
    // 3
    store_->run_starts();
    // 4
    physics_steps(scaled);
    // 5
    each_live("update", Component::kUpdate, [](Component& c) { c.update(); });
    // 6
    scheduler_.flush_invokes();
    scheduler_.resume_routines(Routine::Wait::Seconds);
    // 7
    each_live("late_update", Component::kLateUpdate, [](Component& c) { c.late_update(); });
    // 8
    for (auto& [t, m] : modules_) m->render(time_.physics_alpha);
    // 9
    each_live("end_of_frame", Component::kEndOfFrame, [](Component& c) { c.end_of_frame(); });
    scheduler_.resume_routines(Routine::Wait::EndOfFrame);
    // 10
    store_->destroy_pending();
    for (auto& [t, m] : modules_) m->end_frame();
    g_current = this;  // an engine built during the frame does not stay current
}

void Engine::physics_steps(float scaled_delta) {
    accumulator_ += scaled_delta;
    int steps = 0;
    const double step = time_.fixed_step;
    while (accumulator_ >= step && steps < time_.max_steps) {
        time_.in_physics_step = true;
        time_.delta = time_.fixed_step;
        each_live("fixed_update", Component::kFixedUpdate, [](Component& c) { c.fixed_update(); });
        for (auto& [t, m] : modules_) m->physics_tick(time_.fixed_step);
        time_.in_physics_step = false;
        accumulator_ -= step;
        ++steps;
        ++time_.physics_steps;
    }
    if (accumulator_ >= step) {
        const double extra = std::floor(accumulator_ / step);
        time_.dropped_steps += std::uint64_t(extra);
        accumulator_ -= extra * step;
    }
    time_.delta = scaled_delta;
    time_.physics_alpha = float(accumulator_ / step);
}

template <class F>
void Engine::each_live(const char* what, std::uint8_t callback_bit, F&& fn) {
    // By index over the length at the start: components added meanwhile join
    // at the next phase; destroyed ones are nulled in place.
    const auto& list = store_->phase_list(callback_bit);
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && ObjectStore::live_in(*c, Phase::per_frame)) engine::call(c, what, [&] { fn(*c); });
    }
}

void Engine::send_app_pause(bool paused) {
    Engine* previous = g_current;
    g_current = this;
    const auto& list = store_->components();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = list[i]; c && ObjectStore::live_in(*c, Phase::app_pause))
            engine::call(c, "on_app_pause", [&] { c->on_app_pause(paused); });
    if (previous) g_current = previous;
}

void Engine::run_gui(Gui& gui) {
    const auto& list = store_->components();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = list[i]; c && ObjectStore::live_in(*c, Phase::per_frame))
            engine::call(c, "on_gui", [&] { c->on_gui(gui); });
}

void Engine::post(std::function<void()> fn) {
    std::lock_guard lock(posted_mutex_);
    posted_.push_back(std::move(fn));
}

void Engine::drain_posted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(posted_mutex_);
        batch.swap(posted_);
    }
    for (auto& fn : batch) engine::call(nullptr, "posted call", fn);
}

void Engine::reset_interpolation() {
    for (auto& [t, m] : modules_) m->reset_interpolation();
}

void Engine::unload_scene_objects_except(const std::vector<SceneObject*>& keep) {
    for (auto& [t, m] : modules_) m->scene_unloading();
    store_->unload_except(keep);
}

SceneObject* Engine::instantiate(SceneObject& original, const glm::vec3& pos, const glm::quat& rot,
                                 SceneObject* parent) {
    SceneObject* o = store_->instantiate(original, parent);
    if (o) {
        o->transform().set_position(pos);
        o->transform().set_rotation(rot);
    }
    return o;
}

SceneObject* Engine::instantiate_prefab(std::string_view name, SceneObject* parent) {
    std::vector<LoadError> errors;
    auto entry = scene_loader::expand_prefab(content_dir_, std::string(name), json::object(), errors);
    if (!entry) {
        for (auto& e : errors) log_error(e.text());
        return nullptr;
    }
    SceneDocument doc;
    doc.name = std::string(name);
    doc.file = "prefabs/" + std::string(name) + ".json";
    doc.objects = json::array({*entry});
    auto roots = scene_loader::build(*this, doc, errors, parent);
    if (!roots || roots->empty()) {
        for (auto& e : errors) log_error(e.text());
        return nullptr;
    }
    return roots->front();
}

}  // namespace engine
