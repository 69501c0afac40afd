/*
 * Keeps a scene object's active state, components and path consistent, and passes component
 * requests on to the engine. Activity flows down the tree: set_active changes the object's own
 * flag, then refresh_active recomputes the combined flag for it and its descendants, telling the
 * object store about changes on adopted objects. A component must be attached before its timed
 * calls or routines are used, because they go through the engine pointer that attach_to sets.
 */
#include "engine/core/scene_object.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // The object and all its components expire before any member is destroyed, so a component's
    // destructor never runs while a sibling is still unexpired.
    expire();
    for (auto& c : components_) c->expire();
}

void SceneObject::set_active(bool active) {
    if (active == active_self_) return;
    active_self_ = active;
    // A destroyed object only records the flag; its combined state is not recomputed.
    if (destroyed_) return;
    const bool parent_active = transform_.parent() ? transform_.parent()->object().active_in_hierarchy() : true;
    refresh_active(parent_active);
}

void SceneObject::refresh_active(bool parent_active) {
    const bool now = parent_active && active_self_ && !destroyed_;
    if (now != active_in_hierarchy_) {
        // Stored before the store is told, so callbacks read the new state. The recursion below
        // rereads the member, not now, since a callback may have changed it again.
        active_in_hierarchy_ = now;
        if (adopted_) engine_->objects().activation_changed(*this, now);
    }
    // Children may be walked while callbacks above re-parent; iterate a copy.
    auto kids = transform_.children();
    for (auto* c : kids) c->object().refresh_active(active_in_hierarchy_);
}

Component* SceneObject::get_component(std::string_view type_name) const {
    // Matches the exact registered name, so a base class name does not find a derived component,
    // unlike the template version, which casts. Components without a type entry are skipped.
    for (auto& c : components_)
        if (!c->destroyed() && c->type() && c->type()->name == type_name) return c.get();
    return nullptr;
}

Component& SceneObject::add_component(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->attach_to(*this);
    // typeid of the reference gives the dynamic type, so a component passed as its base is still
    // looked up under its real class.
    if (!c->type_) c->type_ = ComponentRegistry::instance().find(typeid(ref));
    components_.push_back(std::move(c));
    if (adopted_)
        engine_->objects().component_added(ref);
    else
        forget_found();
    return ref;
}

void SceneObject::set_keep_across_loads(bool keep) {
    // Only whole trees move across loads: the flag goes on the root.
    Transform* root = transform_.root();
    root->object().keep_across_loads_ = keep;
}

std::string SceneObject::path() const {
    std::string p = name_;
    // Prepends one ancestor per step: "Button", "Panel/Button", "Canvas/Panel/Button".
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
    return p;
}

// ---- Component ----------------------------------------------------------------

Component::~Component() = default;

void Component::attach_to(SceneObject& o) {
    object_ = &o;
    transform_ = &o.transform();
    engine_ = &o.engine();
}
const std::string& Component::name() const { return object_->name(); }

void Component::set_enabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // Before attachment there is no engine to tell, so only the flag changes.
    if (object_ && !destroyed_) engine_->objects().component_enabled_changed(*this);
}

bool Component::is_active_and_enabled() const {
    return enabled_ && !destroyed_ && object_ && object_->active_in_hierarchy();
}

std::string Component::type_name() const {
    if (type_) return type_->name;
    return "Component";
}

void Component::invoke(std::string_view method, double delay) { engine().schedule_invoke(*this, method, delay, -1); }
void Component::invoke_repeating(std::string_view method, double delay, double rate) {
    // A negative rate means "once" to the scheduler, so zero, negative and NaN rates become a tiny
    // positive one and still repeat.
    engine().schedule_invoke(*this, method, delay, rate > 0 ? rate : 0.0001);
}
void Component::cancel_invokes() { engine().cancel_invokes(*this, ""); }
void Component::cancel_invoke(std::string_view method) {
    // An empty name means all methods further down, so it is stopped here rather than cancelling
    // everything.
    if (!method.empty()) engine().cancel_invokes(*this, method);
}
bool Component::is_invoking(std::string_view method) const { return engine().is_invoking(*this, method); }
bool Component::is_invoking() const { return engine().is_invoking(*this, ""); }

bool Component::call_method(std::string_view method) {
    const MethodInfo* m = type_ ? type_->method(method) : nullptr;
    if (!m) return false;
    engine().call(*this, m->name.c_str(), [&] { m->call(*this, json()); });
    // True says the method was found, not that it ran without error.
    return true;
}

std::uint64_t Component::start_routine(Routine r) { return engine().start_routine(*this, std::move(r)); }
void Component::stop_routine(std::uint64_t id) { engine().stop_routine(*this, id); }
void Component::stop_routines() { engine().stop_routines(*this); }

// ---- Collision --------------------------------------------------------------------

const std::string& Collision::tag() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string untagged = "Untagged";
    return other ? other->tag() : untagged;
}

}  // namespace engine
