#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

class Engine;
class Scheduler;

// What a component may be called for right now. Every walk over components
// asks this one question, so the rule lives here only: a destroyed or
// disabled component, or one on an inactive object, gets nothing; the
// per-frame callbacks (fixed update, update, late update, end of frame, the
// GUI pass) also wait until the component has started.
enum class Phase : std::uint8_t { start, app_pause, per_frame };

// The scene objects and their components: creation, adoption (making a built
// tree live: wake-up, enable), deferred destruction, look-ups, copies. It is
// the one place with private access to objects, components and transforms,
// so hierarchy links and transform values are only written here or through
// Transform's own setters (which bump its version).
//
// Lists are never changed while they are walked: components added during a
// callback join the walks at the next phase, destroyed ones are marked and
// removed by destroy_pending() (step 10 of the frame).
class ObjectStore {
public:
    ObjectStore(Engine& engine, Scheduler& scheduler);
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    // For components of the store's lists (always on an object).
    static bool live_in(const Component& c, Phase p) {
        if (p == Phase::per_frame && !c.started_) return false;
        return !c.destroyed_ && c.enabled_ && c.object_->active_in_hierarchy_;
    }

    // ---- creating ---------------------------------------------------------------
    // Built but not live: no callbacks until adopt() (the scene loader builds
    // whole trees this way, then adopts their roots).
    SceneObject& create_detached(std::string name);
    // Live at once: wake-up and enable run as components are added.
    SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
    // Makes a detached tree live: wake-up and enable in file order (pre-order).
    void adopt(SceneObject& o);
    // A copy of an object tree: components copied field by field, references
    // into the tree pointing at the copy.
    SceneObject* instantiate(SceneObject& original, SceneObject* parent = nullptr);
    // Objects built from now on belong to this scene generation.
    void begin_scene(int serial) { scene_serial_ = serial; }
    int scene_serial() const { return scene_serial_; }

    // ---- destroying ------------------------------------------------------------
    // Marked now, removed by destroy_pending(); Refs expire then.
    void destroy(SceneObject& o);
    void destroy(Component& c);
    void destroy_immediate(SceneObject& o);
    // Disable and destroy callbacks for everything marked, then frees it.
    void destroy_pending();
    // Every root not kept across loads (and not in `keep`), destroyed now.
    void unload_except(const std::vector<SceneObject*>& keep);
    // Engine teardown: disable and destroy callbacks for every live component,
    // then clear() frees everything without further callbacks.
    void tear_down();
    void clear();

    // ---- finding ---------------------------------------------------------------
    SceneObject* find(std::string_view name_or_path, bool active_only) const;
    SceneObject* find_with_tag(std::string_view tag) const;
    std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
    std::vector<SceneObject*> roots() const;
    std::size_t object_count() const { return objects_.size(); }
    // Creation order; null where a component was removed (compacted now and then).
    const std::vector<Component*>& components() const { return components_; }

    // Enabled components of a type on active objects, in creation order. The
    // store keeps one list per type asked for (filled on the first request,
    // then kept up to date as components come and go), so a per-frame query
    // costs a walk over that type's components only.
    template <class T>
    T* first() const;
    template <class T>
    std::vector<T*> all() const;

    // ---- lifecycle notifications (from SceneObject and Component) --------------
    void component_added(Component& c);
    void activation_changed(SceneObject& o, bool now_active);
    void component_enabled_changed(Component& c);

    // ---- for the frame loop ----------------------------------------------------
    // Start for every enabled component that has not started yet.
    void run_starts();
    // The components whose type overrides a per-frame callback (one of
    // Component::CallbackBits), in creation order. Entries may be null:
    // destroyed during the walk.
    const std::vector<Component*>& phase_list(std::uint8_t callback_bit);

private:
    struct TypeList {
        void* (*cast)(Component&) = nullptr;              // the component as the type, or null
        std::vector<std::pair<Component*, void*>> items;  // creation order
    };
    TypeList& type_list(std::size_t slot, void* (*cast)(Component&)) const;
    void register_component(Component& c);
    void enable_component(Component& c);
    void disable_component(Component& c);
    void wake(Component& c);

    Engine& engine_;
    Scheduler& scheduler_;
    int scene_serial_ = 0;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
    std::vector<Component*> components_;                 // creation order; null = removed
    std::size_t null_components_ = 0;
    std::vector<Component*> start_queue_;
    bool pending_destroy_ = false;
    // Per callback bit (fixed update, update, late update, end of frame).
    std::vector<Component*> phase_lists_[4];
    bool phase_lists_dirty_ = true;
    mutable std::vector<TypeList> type_lists_;  // by type slot; cast null = never asked
};

template <class T>
T* ObjectStore::first() const {
    auto& list = type_list(detail::type_slot<T>(), [](Component& c) -> void* { return dynamic_cast<T*>(&c); });
    for (auto& [c, p] : list.items)
        if (c->is_active_and_enabled()) return static_cast<T*>(p);
    return nullptr;
}

template <class T>
std::vector<T*> ObjectStore::all() const {
    auto& list = type_list(detail::type_slot<T>(), [](Component& c) -> void* { return dynamic_cast<T*>(&c); });
    std::vector<T*> out;
    for (auto& [c, p] : list.items)
        if (c->is_active_and_enabled()) out.push_back(static_cast<T*>(p));
    return out;
}

}  // namespace engine
