#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/gui.h"
#include "engine/core/module.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

class SceneManager;
struct TypeInfo;

struct EngineConfig {
    std::filesystem::path content_dir;  // empty: $VELMORA_CONTENT or ./content
    bool headless = true;
};

// The frame loop, the object store and the schedulers. One Engine is
// "current" at a time (the last one built); components reach it through
// Component::engine() or engine::current().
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

    // ---- objects -----------------------------------------------------------
    // A new object in the running scene. It is adopted at once: wake-up and
    // enable run for its components as they are added.
    SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
    // Deferred: removed at the end of the frame; Refs expire then.
    void destroy(SceneObject& o);
    void destroy(Component& c);
    void destroy_immediate(SceneObject& o);
    // Runs the deferred destruction now (loaders discarding a failed build).
    void flush_destroyed() { destroy_pending(); }
    // Spawns a copy of an object tree (components copied field by field,
    // references into the tree remapped to the copy).
    SceneObject* instantiate(SceneObject& original, SceneObject* parent = nullptr);
    SceneObject* instantiate(SceneObject& original, const glm::vec3& pos, const glm::quat& rot,
                             SceneObject* parent = nullptr);
    // A prefab from content/prefabs/<name>.json; null (and a log line) on error.
    SceneObject* instantiate_prefab(std::string_view name, SceneObject* parent = nullptr);

    // Active objects only: "Canvas" or "Canvas/Panel" (a path from a root).
    SceneObject* find(std::string_view name_or_path) const;
    // Same, inactive objects included (for tools and tests).
    SceneObject* find_any(std::string_view name_or_path) const;
    SceneObject* find_with_tag(std::string_view tag) const;
    std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
    // First enabled component of a type on an active object, in load order.
    template <class T>
    T* first() const;
    template <class T>
    std::vector<T*> all() const;
    const std::vector<Component*>& components() const { return components_; }
    std::vector<SceneObject*> roots() const;
    std::size_t object_count() const { return objects_.size(); }

    // ---- scenes ------------------------------------------------------------
    SceneManager& scenes() { return *scenes_; }
    const std::filesystem::path& content_dir() const { return content_dir_; }
    bool headless() const { return config_.headless; }
    int scene_serial() const { return scene_serial_; }

    // ---- modules -----------------------------------------------------------
    template <class T, class... Args>
    T& add_module(Args&&... args) {
        auto m = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *m;
        modules_.push_back({typeid(T), std::move(m)});
        ref.attach(*this);
        return ref;
    }
    template <class T>
    T* module() const {
        for (auto& [t, m] : modules_)
            if (auto* p = dynamic_cast<T*>(m.get())) return p;
        return nullptr;
    }
    void reset_interpolation();
    void notify_scene_loaded() {
        for (auto& [t, m] : modules_) m->scene_loaded();
    }

    // ---- callback boundary ---------------------------------------------------
    // Runs fn; an exception is logged with the object and component name and
    // swallowed, so the rest of the frame goes on.
    void guarded(Component* c, const char* what, const std::function<void()>& fn);
    template <class F>
    void call(Component& c, const char* what, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            report(&c, what, e.what());
        } catch (...) {
            report(&c, what, "unknown exception");
        }
    }
    void report(Component* c, const char* what, const char* message);

    // ---- internals used by SceneObject / Component / the scene loader -------------
    void adopt(SceneObject& o);                  // makes a built object live
    void component_added(Component& c);
    void activation_changed(SceneObject& o, bool now_active);
    void component_enabled_changed(Component& c);
    SceneObject& create_detached(std::string name);  // not live until adopt()
    void begin_scene(int serial) { scene_serial_ = serial; }
    // Unloads every object not kept across loads (and not in `keep`).
    void unload_scene_objects();
    void unload_scene_objects_except(const std::vector<SceneObject*>& keep);

    // Scheduling internals
    void schedule_invoke(Component& c, std::string_view method, double delay, double rate);
    void cancel_invokes(Component& c, std::string_view method);  // "" = all
    bool is_invoking(const Component& c, std::string_view method) const;
    std::uint64_t start_routine(Component& c, Routine r);
    void stop_routine(Component& c, std::uint64_t id);
    void stop_routines(Component& c);
    void stop_routines_of(SceneObject& o);  // deactivation

private:
    struct Invoke {
        Component* component;
        std::weak_ptr<void> token;
        std::string method;
        double due;
        double rate;  // < 0: once
        std::uint64_t seq;
    };
    struct RoutineEntry {
        Component* component;
        std::weak_ptr<void> token;
        Routine routine;
        std::uint64_t id;
        std::uint64_t frame_started;
        double until = 0;
        bool dead = false;
    };

    void run_starts();
    template <class F>
    void each_live(const char* what, int phase, F&& fn);
    // Per phase (fixed update, update, late update, end of frame): the
    // components whose type overrides that callback, in creation order.
    // Rebuilt from components_ when it changed.
    std::vector<Component*> phase_lists_[4];
    bool phase_lists_dirty_ = true;
    void flush_invokes();
    void resume_routines(Routine::Wait phase);
    void advance_routine(RoutineEntry& e);
    void destroy_pending();
    void wake_tree(SceneObject& o);
    void deactivate_tree(SceneObject& o);
    void enable_component(Component& c);
    void disable_component(Component& c);
    void drain_posted();
    SceneObject* find_impl(std::string_view path, bool active_only) const;

    EngineConfig config_;
    std::filesystem::path content_dir_;
    Time time_;
    double accumulator_ = 0;
    bool quit_requested_ = false;
    int scene_serial_ = 0;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
    std::vector<Component*> components_;                 // creation order; null = removed
    std::vector<Component*> start_queue_;
    bool pending_destroy_ = false;
    std::size_t null_components_ = 0;

    std::vector<Invoke> invokes_;
    std::uint64_t invoke_seq_ = 0;
    std::deque<RoutineEntry> routines_;
    std::uint64_t routine_seq_ = 0;

    std::mutex posted_mutex_;
    std::vector<std::function<void()>> posted_;

    std::vector<std::pair<std::type_index, std::unique_ptr<EngineModule>>> modules_;
    std::unique_ptr<SceneManager> scenes_;
};

Engine& current();

template <class T>
T* Engine::first() const {
    for (auto* c : components_)
        if (c && !c->destroyed() && c->is_active_and_enabled())
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::all() const {
    std::vector<T*> out;
    for (auto* c : components_)
        if (c && !c->destroyed() && c->is_active_and_enabled())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T>
T* Component::get_component() const {
    return object().get_component<T>();
}

}  // namespace engine
