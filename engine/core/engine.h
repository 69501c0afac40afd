#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/callback_boundary.h"
#include "engine/core/component.h"
#include "engine/core/gui.h"
#include "engine/core/module.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace engine {

class SceneManager;
struct TypeInfo;

struct EngineConfig {
    std::filesystem::path content_dir;  // empty: $VELMORA_CONTENT or ./content
    bool headless = true;
};

// The façade the rest of the code sees. Behind it, three jobs with a home
// each: the object store (object_store.h: creating, adopting, destroying, finding,
// copying; the lifecycle callbacks), the scheduler (scheduler.h: timed calls
// and routines) and, here, the frame loop that calls them in the written
// order (above Engine::frame() in engine.cpp), with the modules and the clock.
// One Engine is "current" at a time (the last one built); components reach
// it through Component::engine() or engine::current().
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current_or_null();
    static Engine& current();

    // ---- frame -------------------------------------------------------------
    // Runs one whole frame with this real delta (seconds; NaN or < 0 -> 0).
    void frame(double delta_seconds);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    void set_time_scale(float s);
    float time_scale() const { return time_.time_scale; }
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }
    // App sent to the background (true) or back (false): delivered at once.
    void send_app_pause(bool paused);
    // Runs the immediate-mode GUI pass (called by the driver that owns a Gui).
    void run_gui(Gui& gui);

    // Thread-safe: runs `fn` on the main thread at the start of the next frame.
    void post(std::function<void()> fn);

    // ---- the jobs behind the façade ----------------------------------------------
    ObjectStore& objects() { return *store_; }
    const ObjectStore& objects() const { return *store_; }
    Scheduler& scheduler() { return scheduler_; }

    // ---- objects (see ObjectStore) -------------------------------------------
    // A new object in the running scene. It is adopted at once: wake-up and
    // enable run for its components as they are added.
    SceneObject& create_object(std::string name, SceneObject* parent = nullptr) {
        return store_->create_object(std::move(name), parent);
    }
    // Deferred: removed at the end of the frame; Refs expire then.
    void destroy(SceneObject& o) { store_->destroy(o); }
    void destroy(Component& c) { store_->destroy(c); }
    void destroy_immediate(SceneObject& o) { store_->destroy_immediate(o); }
    // Runs the deferred destruction now (loaders discarding a failed build).
    void flush_destroyed() { store_->destroy_pending(); }
    // Spawns a copy of an object tree (components copied field by field,
    // references into the tree remapped to the copy).
    SceneObject* instantiate(SceneObject& original, SceneObject* parent = nullptr) {
        return store_->instantiate(original, parent);
    }
    SceneObject* instantiate(SceneObject& original, const glm::vec3& pos, const glm::quat& rot,
                             SceneObject* parent = nullptr);
    // A prefab from content/prefabs/<name>.json; null (and a log line) on error.
    SceneObject* instantiate_prefab(std::string_view name, SceneObject* parent = nullptr);

    // Active objects only: "Canvas" or "Canvas/Panel" (a path from a root).
    SceneObject* find(std::string_view name_or_path) const { return store_->find(name_or_path, true); }
    // Same, inactive objects included (for tools and tests).
    SceneObject* find_any(std::string_view name_or_path) const { return store_->find(name_or_path, false); }
    SceneObject* find_with_tag(std::string_view tag) const { return store_->find_with_tag(tag); }
    std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const { return store_->find_all_with_tag(tag); }
    // First enabled component of a type on an active object, in load order.
    template <class T>
    T* first() const {
        return store_->first<T>();
    }
    template <class T>
    std::vector<T*> all() const {
        return store_->all<T>();
    }
    const std::vector<Component*>& components() const { return store_->components(); }
    std::vector<SceneObject*> roots() const { return store_->roots(); }
    std::size_t object_count() const { return store_->object_count(); }

    // The scene loader's way in: build detached, then adopt the roots.
    SceneObject& create_detached(std::string name) { return store_->create_detached(std::move(name)); }
    void adopt(SceneObject& o) { store_->adopt(o); }
    void begin_scene(int serial) { store_->begin_scene(serial); }
    // Unloads every object not kept across loads (and not in `keep`).
    void unload_scene_objects() { unload_scene_objects_except({}); }
    void unload_scene_objects_except(const std::vector<SceneObject*>& keep);

    // ---- scenes ------------------------------------------------------------
    SceneManager& scenes() { return *scenes_; }
    const std::filesystem::path& content_dir() const { return content_dir_; }
    bool headless() const { return config_.headless; }
    int scene_serial() const { return store_->scene_serial(); }

    // ---- modules -----------------------------------------------------------
    template <class T, class... Args>
    T& add_module(Args&&... args) {
        auto m = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *m;
        modules_.push_back({typeid(T), std::move(m)});
        found_modules_.clear();
        ref.attach(*this);
        return ref;
    }
    // Remembered per type: scripts ask for the input or the saved state every frame.
    template <class T>
    T* module() const {
        const std::size_t slot = detail::type_slot<T>();
        if (slot < found_modules_.size() && found_modules_[slot].first)
            return static_cast<T*>(found_modules_[slot].second);
        T* found = nullptr;
        for (auto& [t, m] : modules_)
            if ((found = dynamic_cast<T*>(m.get()))) break;
        if (slot >= found_modules_.size()) found_modules_.resize(slot + 1);
        found_modules_[slot] = {true, found};
        return found;
    }
    void reset_interpolation();
    void notify_scene_loaded() {
        for (auto& [t, m] : modules_) m->scene_loaded();
    }

    // ---- callback boundary (see callback_boundary.h) --------------------------
    void guarded(Component* c, const char* what, const std::function<void()>& fn) { engine::call(c, what, fn); }
    template <class F>
    void call(Component& c, const char* what, F&& fn) {
        engine::call(&c, what, std::forward<F>(fn));
    }
    void report(Component* c, const char* what, const char* message) { report_callback_error(c, what, message); }

    // ---- timed calls and routines (see Scheduler) -------------------------------
    void schedule_invoke(Component& c, std::string_view method, double delay, double rate) {
        scheduler_.schedule_invoke(c, method, delay, rate);
    }
    void cancel_invokes(Component& c, std::string_view method) { scheduler_.cancel_invokes(c, method); }
    bool is_invoking(const Component& c, std::string_view method) const { return scheduler_.is_invoking(c, method); }
    std::uint64_t start_routine(Component& c, Routine r) { return scheduler_.start_routine(c, std::move(r)); }
    void stop_routine(Component& c, std::uint64_t id) { scheduler_.stop_routine(c, id); }
    void stop_routines(Component& c) { scheduler_.stop_routines(c); }
    void stop_routines_of(SceneObject& o) { scheduler_.stop_routines_of(o); }

private:
    // One walk of a per-frame callback over the components that override it.
    template <class F>
    void each_live(const char* what, std::uint8_t callback_bit, F&& fn);
    void physics_steps(float scaled_delta);
    void drain_posted();

    EngineConfig config_;
    std::filesystem::path content_dir_;
    Time time_;
    double accumulator_ = 0;
    bool quit_requested_ = false;
    Scheduler scheduler_{time_};
    std::unique_ptr<ObjectStore> store_;

    std::mutex posted_mutex_;
    std::vector<std::function<void()>> posted_;

    std::vector<std::pair<std::type_index, std::unique_ptr<EngineModule>>> modules_;
    mutable std::vector<std::pair<bool, void*>> found_modules_;  // by type slot: looked up, result
    std::unique_ptr<SceneManager> scenes_;
};

Engine& current();

template <class T>
T* Component::get_component() const {
    return object().get_component<T>();
}

}  // namespace engine
