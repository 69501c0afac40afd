/*
 * Implements look-up of registered component types by name and by class, and the JSON, copy and
 * call behaviour of a UI method binding. Two process-wide registries fill up while static
 * initialisers in other files run: one owns the type descriptions, the other the reset functions
 * for game statics. A binding read from a scene is checked against the type registry, then
 * resolved to an object; invoke() looks up component and method again by name at call time.
 */
#include "engine/core/reflection.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::instance() {
    // Built on first use, so a static initialiser in any file can register here whatever order the
    // files are initialised in.
    static ComponentRegistry r;
    return r;
}

const TypeInfo& ComponentRegistry::add(std::unique_ptr<TypeInfo> info) {
    // The first registration of a name wins: a second one is dropped together with its info, and
    // the caller gets the entry already there.
    if (auto it = by_name_.find(info->name); it != by_name_.end()) return *it->second;
    const TypeInfo* p = info.get();
    by_name_[info->name] = p;
    by_type_[info->type] = p;
    types_.push_back(std::move(info));
    return *p;
}

const TypeInfo* ComponentRegistry::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? nullptr : it->second;
}

const TypeInfo* ComponentRegistry::find(std::type_index t) const {
    auto it = by_type_.find(t);
    return it == by_type_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> ComponentRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

std::string component_type_name(std::type_index t) {
    if (auto* info = ComponentRegistry::instance().find(t)) return info->name;
    return "Component";
}

std::string object_path_of(const Object* o) {
    if (auto* so = dynamic_cast<const SceneObject*>(o)) return so->path();
    if (auto* c = dynamic_cast<const Component*>(o)) return c->object().path();
    return {};
}

// ---- MethodBinding ---------------------------------------------------------------

std::string FieldTraits<MethodBinding>::from(const json& j, MethodBinding& v, const ResolveContext& ctx) {
    if (!j.is_object()) return "expected {\"target\", \"component\", \"method\"}";
    auto str = [&](const char* k) -> const json* {
        auto it = j.find(k);
        return (it != j.end() && it->is_string()) ? &*it : nullptr;
    };
    const json* target = str("target");
    const json* comp = str("component");
    const json* method = str("method");
    if (!target || !comp || !method) return "a binding needs string \"target\", \"component\" and \"method\"";
    for (auto& [k, _] : j.items())
        if (k != "target" && k != "component" && k != "method" && k != "arg")
            return "unknown binding key \"" + k + "\"";
    MethodBinding b;
    b.target_path = target->get<std::string>();
    b.component = comp->get<std::string>();
    b.method = method->get<std::string>();
    if (auto it = j.find("arg"); it != j.end()) b.arg = *it;
    // This proves that the type and its method are registered, not that the target carries such a
    // component; invoke() finds that out and logs a warning.
    const TypeInfo* info = ComponentRegistry::instance().find(b.component);
    if (!info) return "binding names unknown component type \"" + b.component + "\"";
    if (!info->method(b.method)) return "component \"" + b.component + "\" has no method \"" + b.method + "\"";
    SceneObject* o = ctx.resolve ? ctx.resolve(b.target_path) : nullptr;
    if (!o) return "unresolved binding target \"" + b.target_path + "\"";
    b.target.reset(o);
    v = std::move(b);
    return {};
}

json FieldTraits<MethodBinding>::to(const MethodBinding& v) {
    json j = {{"target", v.target ? v.target->path() : v.target_path}, {"component", v.component}, {"method", v.method}};
    if (!v.arg.is_null()) j["arg"] = v.arg;
    return j;
}

void FieldTraits<MethodBinding>::copy(const MethodBinding& s, MethodBinding& d, const CloneMap& m) {
    d = s;
    // The assignment above copied the original's target. A target inside the copied tree now
    // becomes its copy, one outside stays shared; target_path keeps the original's text.
    d.target.reset(m.remap(s.target.get()));
}

void MethodBinding::invoke(const json* value) const {
    SceneObject* o = target.get();
    if (!o) {
        log_warning("binding target \"" + target_path + "\" is gone (" + component + "." + method + ")");
        return;
    }
    Component* c = o->get_component(component);
    if (!c) {
        log_warning("\"" + o->path() + "\" has no " + component + " for binding " + method);
        return;
    }
    const MethodInfo* m = c->type() ? c->type()->method(method) : nullptr;
    if (!m) return;
    // A written arg wins: arg 3 with value 0.5 passes 3, a null arg passes 0.5, and with neither
    // the method gets a null json.
    const json& a = (arg.is_null() && value) ? *value : arg;
    o->engine().call(*c, m->name.c_str(), [&] { m->call(*c, a); });
}

// ---- statics ------------------------------------------------------------------

StaticsRegistry& StaticsRegistry::instance() {
    static StaticsRegistry r;
    return r;
}

int StaticsRegistry::add(std::function<void()> reset) {
    resets_.push_back(std::move(reset));
    // Gives the macro's namespace-scope constant something to be initialised from, which is what
    // makes this call run at start-up.
    return int(resets_.size());
}

void StaticsRegistry::reset_all() {
    // Runs in registration order, which is unspecified across files, so a reset must not count on
    // another one's result. Nor may it register more: growing the vector would invalidate this
    // loop.
    for (auto& r : resets_) r();
}

}  // namespace engine
