#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class Engine;

// A node of the scene. Owned by the Engine; game code holds Ref<SceneObject>.
class SceneObject : public Object {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool compare_tag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }

    // "Show" / "hide".
    void set_active(bool active);
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Components in attach order.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* get_component() const;
    template <class T>
    std::vector<T*> get_components() const;
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <class T>
    T* get_component_in_parent() const;
    Component* get_component(std::string_view type_name) const;

    // Adds a component at run time; it wakes (and enables) at once when the
    // object is active, and starts before its first update.
    template <class T, class... Args>
    T& add_component(Args&&... args);
    Component& add_component(std::unique_ptr<Component> c);

    bool keep_across_loads() const { return keep_across_loads_; }
    void set_keep_across_loads(bool keep);
    bool destroyed() const { return destroyed_; }

    // "Canvas/Panel/Button"
    std::string path() const;
    Engine& engine() const { return *engine_; }
    // Scene generation the object belongs to (persistent objects keep theirs).
    int scene_serial() const { return scene_serial_; }

private:
    friend class ObjectStore;
    friend class Transform;  // re-parenting refreshes the active flags below
    void refresh_active(bool parent_active);
    // Drops the remembered look-ups: a component came, went or was marked destroyed.
    void forget_found() const { found_.clear(); }

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;  // set when the engine adopts the object
    bool adopted_ = false;
    bool keep_across_loads_ = false;
    bool destroyed_ = false;
    int scene_serial_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // get_component<T>() answers by type slot, null included: UI layout and
    // scripts ask the same few questions of the same objects every frame.
    mutable std::vector<std::pair<std::size_t, void*>> found_;
};

}  // namespace engine

#include "engine/core/component.h"

namespace engine {

template <class T>
T* SceneObject::get_component() const {
    const std::size_t slot = detail::type_slot<T>();
    for (auto& [s, p] : found_)
        if (s == slot) return static_cast<T*>(p);
    T* found = nullptr;
    for (auto& c : components_)
        if (!c->destroyed())
            if ((found = dynamic_cast<T*>(c.get()))) break;
    found_.emplace_back(slot, static_cast<void*>(found));
    return found;
}

template <class T>
std::vector<T*> SceneObject::get_components() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::get_component_in_children(bool include_inactive) const {
    if (include_inactive || active_in_hierarchy_)
        if (auto* t = get_component<T>()) return t;
    for (auto* ch : transform_.children())
        if (auto* t = ch->object().get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
}

template <class T>
T* SceneObject::get_component_in_parent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->object().get_component<T>()) return c;
    return nullptr;
}

template <class T, class... Args>
T& SceneObject::add_component(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    c->set_callback_mask(Component::overridden_callbacks<T>());
    add_component(std::move(c));
    return ref;
}

}  // namespace engine
