/*
 * Describes component classes at run time, so that fields can be read from JSON, written back and
 * copied, and methods called by name. A macro in a component's .cpp runs add<T>() during static
 * initialisation: it builds a default T, passes a Describer to T::describe() and stores the
 * finished TypeInfo in the registry. The Describer wraps member pointers in type-erased functions,
 * and FieldTraits supplies the conversion for the member's type. Those functions cast Component&
 * to the class without a check, so use a TypeInfo with components of its own class.
 */
#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/json_read.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

using json = nlohmann::json;
class SceneObject;

// How reference paths in a scene file become objects (inactive ones included).
struct ResolveContext {
    // May be empty: the readers of references then report a path as unresolved instead of calling
    // it.
    std::function<SceneObject*(std::string_view path)> resolve;
};

// Old -> new, used when a copy of an object tree is spawned: references that
// pointed inside the original point inside the copy.
struct CloneMap {
    std::unordered_map<const Object*, Object*> map;
    template <class T>
    T* remap(T* p) const {
        // A miss returns p itself, so a pointer out of the tree stays as it is: with A mapped to
        // A2, remap(A) gives A2 and remap(B) gives B. The cast is unchecked, so the map must pair
        // an object with a copy of the same class.
        auto it = map.find(p);
        return it == map.end() ? p : static_cast<T*>(it->second);
    }
};

// One member of a component class with both the class and the member type erased. The functions
// take a plain Component and cast back to the class they were described for.
struct FieldInfo {
    std::string name;
    std::string type_name;      // "float", "SceneObject", "Slider", "SceneObject[]", ...
    // The same, asked again: a referenced type registered after this one shows its name.
    std::function<std::string()> current_type_name;
    bool required = false;      // a required reference must resolve; a required number must be > 0
    bool is_reference = false;
    json default_value;         // from a default-constructed component
    std::string doc;
    // Returns an error text, empty on success.
    std::function<std::string(Component&, const json&, const ResolveContext&)> set;
    std::function<json(const Component&)> get;
    std::function<void(const Component& src, Component& dst, const CloneMap&)> copy;
    // For `required`: set (references) or positive (numbers).
    std::function<bool(const Component&)> satisfied;

    // Sets the flag and nothing more. set() does not look at it, so whoever enforces `required`
    // has to ask satisfied() once the values are in.
    FieldInfo& require() { required = true; return *this; }
    FieldInfo& describe(std::string d) { doc = std::move(d); return *this; }
};

struct MethodInfo {
    std::string name;
    std::string arg_type;  // "" for none
    std::function<void(Component&, const json& arg)> call;
};

struct TypeInfo {
    std::string name;
    // std::type_index has no default constructor, so it starts as void until add<T>() sets the
    // class.
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};

// A UI binding: call `method` of the `component` type on `target`.
struct MethodBinding {
    // Weak, so a binding does not keep its target alive. Once the target is destroyed this reads
    // as empty, and invoke() logs a warning instead of calling.
    Ref<SceneObject> target;
    std::string target_path;  // as written, for messages
    std::string component;
    std::string method;
    json arg;                 // null: no argument, or the control's value
    // Calls it through the engine's callback boundary; `value` replaces a null arg.
    void invoke(const json* value = nullptr) const;
};

// ---- value conversion ------------------------------------------------------

std::string component_type_name(std::type_index t);  // registered name or "?"

// Left undefined on purpose of the language rule: a field of an unsupported type then fails to
// compile in Describer::field() instead of failing while a scene loads.
template <class T, class = void>
struct FieldTraits;  // specialised below for each supported field type

// Values are read through json_read, which refuses what does not fit the type
// (an int past INT_MAX, a float past FLT_MAX) instead of wrapping or throwing.
#define VELMORA_SIMPLE_TRAIT(T, NAME)                                                     \
    template <>                                                                           \
    struct FieldTraits<T> {                                                               \
        static std::string name() { return NAME; }                                        \
        static constexpr bool reference = false;                                          \
        static std::string from(const json& j, T& v, const ResolveContext&) {             \
            return json_read::read(j, v);                                                 \
        }                                                                                 \
        static json to(const T& v) { return v; }                                          \
        static void copy(const T& s, T& d, const CloneMap&) { d = s; }                    \
        static bool satisfied(const T& v) { return v > T{}; }                             \
    };
VELMORA_SIMPLE_TRAIT(int, "int")
VELMORA_SIMPLE_TRAIT(float, "float")
VELMORA_SIMPLE_TRAIT(double, "double")
#undef VELMORA_SIMPLE_TRAIT

template <>
struct FieldTraits<bool> {
    static std::string name() { return "bool"; }
    static constexpr bool reference = false;
    static std::string from(const json& j, bool& v, const ResolveContext&) { return json_read::read(j, v); }
    static json to(const bool& v) { return v; }
    static void copy(const bool& s, bool& d, const CloneMap&) { d = s; }
    // A bool has no unset state, so require() on one adds no condition.
    static bool satisfied(const bool&) { return true; }
};

template <>
struct FieldTraits<std::string> {
    static std::string name() { return "string"; }
    static constexpr bool reference = false;
    static std::string from(const json& j, std::string& v, const ResolveContext&) { return json_read::read(j, v); }
    static json to(const std::string& v) { return v; }
    static void copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
    static bool satisfied(const std::string& v) { return !v.empty(); }
};

template <int N>
struct VecTraits {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string name() { return "vec" + std::to_string(N); }
    static constexpr bool reference = false;
    static std::string from(const json& j, V& v, const ResolveContext&) {
        if (!j.is_array() || j.size() != std::size_t(N)) return "expected an array of " + std::to_string(N) + " numbers";
        // Filled aside, so a failure midway leaves v untouched. [1, "a", 3] gives the general
        // message, while [1, 1e39, 3] names element 1, since 1e39 is past FLT_MAX.
        V out;
        for (int i = 0; i < N; ++i) {
            if (!j[std::size_t(i)].is_number()) return "expected an array of " + std::to_string(N) + " numbers";
            if (auto err = json_read::read(j[std::size_t(i)], out[i]); !err.empty())
                return "element " + std::to_string(i) + ": " + err;
        }
        v = out;
        return {};
    }
    static json to(const V& v) {
        json a = json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void copy(const V& s, V& d, const CloneMap&) { d = s; }
    static bool satisfied(const V&) { return true; }
};
template <> struct FieldTraits<glm::vec2> : VecTraits<2> {};
template <> struct FieldTraits<glm::vec3> : VecTraits<3> {};
template <> struct FieldTraits<glm::vec4> : VecTraits<4> {};

std::string object_path_of(const Object* o);  // scene path of an object or component's object, "" if none

template <class T>
struct FieldTraits<Ref<T>> {
    static std::string name() {
        if constexpr (std::is_same_v<T, SceneObject>) return "SceneObject";
        else return component_type_name(typeid(T));
    }
    static constexpr bool reference = true;
    static std::string from(const json& j, Ref<T>& v, const ResolveContext& ctx) {
        // Null is a valid way to clear a reference and no error here; whether the field may stay
        // empty is answered by satisfied().
        if (j.is_null()) { v.reset(); return {}; }
        std::string path;
        if (!json_read::read(j, path).empty()) return "expected a path (string) or null";
        SceneObject* o = ctx.resolve ? ctx.resolve(path) : nullptr;
        if (!o) return "unresolved reference \"" + path + "\"";
        if constexpr (std::is_same_v<T, SceneObject>) {
            v.reset(o);
        } else {
            // The path names an object, so a component reference finds its target by type on that
            // object. to() writes the object's path to match.
            T* t = o->template get_component<T>();
            if (!t) return "\"" + path + "\" has no " + name();
            v.reset(t);
        }
        return {};
    }
    static json to(const Ref<T>& v) {
        if (!v) return nullptr;
        return object_path_of(v.get());
    }
    // get() returns null for a destroyed target, so the copy starts out unset, and dereferencing
    // it reports "reference not set" rather than a destroyed object.
    static void copy(const Ref<T>& s, Ref<T>& d, const CloneMap& m) { d.reset(m.remap(s.get())); }
    static bool satisfied(const Ref<T>& v) { return bool(v); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string name() { return FieldTraits<T>::name() + "[]"; }
    static constexpr bool reference = FieldTraits<T>::reference;
    static std::string from(const json& j, std::vector<T>& v, const ResolveContext& ctx) {
        if (!j.is_array()) return "expected an array";
        // The new list replaces the old one as a whole, and only if each element converts.
        // Elements must be default-constructible. A bool list would not compile, because
        // std::vector<bool> yields a proxy where from() needs a bool&.
        std::vector<T> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            auto err = FieldTraits<T>::from(j[i], out[i], ctx);
            // Messages nest: for a list of vec3, a number out of range at the end of the second
            // entry reads "element 1: element 2: ...".
            if (!err.empty()) return "element " + std::to_string(i) + ": " + err;
        }
        v = std::move(out);
        return {};
    }
    static json to(const std::vector<T>& v) {
        json a = json::array();
        for (auto& e : v) a.push_back(FieldTraits<T>::to(e));
        return a;
    }
    static void copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& m) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldTraits<T>::copy(s[i], d[i], m);
    }
    static bool satisfied(const std::vector<T>& v) {
        // A required list needs at least one entry, and each entry must pass its own test: {3, 0}
        // fails for ints, as does a list holding one empty reference.
        if (v.empty()) return false;
        for (auto& e : v)
            if (!FieldTraits<T>::satisfied(e)) return false;
        return true;
    }
};

template <>
struct FieldTraits<MethodBinding> {
    static std::string name() { return "MethodBinding"; }
    static constexpr bool reference = true;
    static std::string from(const json& j, MethodBinding& v, const ResolveContext& ctx);
    static json to(const MethodBinding& v);
    static void copy(const MethodBinding& s, MethodBinding& d, const CloneMap& m);
    static bool satisfied(const MethodBinding& v) { return bool(v.target); }
};

// Enums are stored as their integer value.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string name() { return "int"; }
    static constexpr bool reference = false;
    static std::string from(const json& j, E& v, const ResolveContext&) {
        int i = 0;
        if (auto err = json_read::read(j, i); !err.empty()) return err;
        v = static_cast<E>(i);
        return {};
    }
    // The number is what gets written, so renumbering the enumerators changes what existing scene
    // values mean, while renaming them does not.
    static json to(const E& v) { return static_cast<int>(v); }
    static void copy(const E& s, E& d, const CloneMap&) { d = s; }
    static bool satisfied(const E&) { return true; }
};

// ---- registration ------------------------------------------------------------

template <class Arg>
std::string method_arg_from_json(const json& j, std::decay_t<Arg>& out);

// Collects one class's description while its describe() runs; it borrows the TypeInfo and the
// default component. The references it returns point into vectors that the next call may
// reallocate, so chain require() or describe() at once and do not keep them.
class Describer {
public:
    explicit Describer(TypeInfo& info, const Component* defaults) : info_(info), defaults_(defaults) {}

    template <class C, class T>
    FieldInfo& field(std::string name, T C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type_name = FieldTraits<T>::name();
        // The name of a Ref<T> comes from the registry, and files register in no fixed order. If
        // Slider is not registered yet, type_name above is stuck at "Component", while this
        // function gives the registered name later.
        f.current_type_name = [] { return FieldTraits<T>::name(); };
        f.is_reference = FieldTraits<T>::reference;
        f.set = [member](Component& c, const json& j, const ResolveContext& ctx) {
            return FieldTraits<T>::from(j, static_cast<C&>(c).*member, ctx);
        };
        f.get = [member](const Component& c) { return FieldTraits<T>::to(static_cast<const C&>(c).*member); };
        f.copy = [member](const Component& s, Component& d, const CloneMap& m) {
            FieldTraits<T>::copy(static_cast<const C&>(s).*member, static_cast<C&>(d).*member, m);
        };
        f.satisfied = [member](const Component& c) { return FieldTraits<T>::satisfied(static_cast<const C&>(c).*member); };
        // Read right now, because the default component is a local of add<T>() and is gone
        // afterwards. References are skipped and keep a null default_value.
        if (defaults_ && !FieldTraits<T>::reference) f.default_value = f.get(*defaults_);
        info_.fields.push_back(std::move(f));
        return info_.fields.back();
    }

    // Run-time state shown to tools (the state probe, the catalogue) but never
    // set from a scene: a scene file that names it gets a clear load error.
    template <class C, class T>
    FieldInfo& state(std::string name, T (C::*getter)() const) {
        using V = std::decay_t<T>;
        FieldInfo f;
        f.name = std::move(name);
        f.type_name = FieldTraits<V>::name();
        f.current_type_name = [] { return FieldTraits<V>::name(); };
        f.set = [](Component&, const json&, const ResolveContext&) {
            return std::string("run-time state, read only");
        };
        f.get = [getter](const Component& c) { return FieldTraits<V>::to((static_cast<const C&>(c).*getter)()); };
        // Does nothing: behind a getter there is no member to write, so a copied component keeps
        // its own run-time state.
        f.copy = [](const Component&, Component&, const CloneMap&) {};
        f.satisfied = [](const Component&) { return true; };
        f.doc = "run-time state, read only";
        info_.fields.push_back(std::move(f));
        return info_.fields.back();
    }

    template <class C>
    MethodInfo& method(std::string name, void (C::*fn)()) {
        // The JSON argument is ignored, so a control that sends a value can still drive a method
        // without parameters.
        return add_method(std::move(name), "", [fn](Component& c, const json&) { (static_cast<C&>(c).*fn)(); });
    }
    template <class C, class A>
    MethodInfo& method(std::string name, void (C::*fn)(A)) {
        using D = std::decay_t<A>;
        std::string arg_name;
        if constexpr (std::is_same_v<D, float>) arg_name = "float";
        else if constexpr (std::is_same_v<D, int>) arg_name = "int";
        else if constexpr (std::is_same_v<D, bool>) arg_name = "bool";
        else arg_name = "string";
        // The argument is converted into a local of the decayed type. A method taking const
        // std::string& therefore sees a string that lives for this call, and must copy it to keep
        // it.
        return add_method(std::move(name), arg_name, [fn](Component& c, const json& j) {
            // A binding's argument of the wrong type or range calls with the default.
            D v{};
            if constexpr (std::is_same_v<D, bool>) {
                double d = 0;
                if (json_read::read(j, v).empty()) {
                } else if (json_read::read(j, d).empty()) {
                    // Where the bool read refuses a number, zero means false and anything else
                    // true, so 0.5 calls with true.
                    v = d != 0;
                }
            } else if constexpr (std::is_same_v<D, int>) {
                // A control's value (a slider's float) may call an int method.
                double d = 0;
                if (json_read::read(j, v).empty()) {
                } else if (json_read::read(j, d).empty() && std::abs(d) < 2147483647.0) {
                    // The cast drops the fraction: 2.7 becomes 2 and -2.7 becomes -2. The range
                    // test has to come first, since converting a double that does not fit into an
                    // int is undefined; 3e9 is not cast.
                    v = int(d);
                }
            } else {
                if (!json_read::read(j, v).empty()) v = D{};
            }
            (static_cast<C&>(c).*fn)(v);
        });
    }

private:
    MethodInfo& add_method(std::string name, std::string arg, std::function<void(Component&, const json&)> call) {
        info_.methods.push_back({std::move(name), std::move(arg), std::move(call)});
        return info_.methods.back();
    }
    TypeInfo& info_;
    const Component* defaults_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    // Builds a T during static initialisation just to read its defaults, so T's default
    // constructor must work without an engine and without an owning object.
    template <class T>
    const TypeInfo& add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->create = [] {
            auto c = std::make_unique<T>();
            // Which callbacks are overridden is worked out from T itself, so the mask is set here,
            // before the pointer becomes a plain Component.
            c->set_callback_mask(Component::overridden_callbacks<T>());
            return std::unique_ptr<Component>(std::move(c));
        };
        T defaults;
        Describer d(*info, &defaults);
        // Must come before add(), which takes the TypeInfo over and hands it out as const.
        T::describe(d);
        return add(std::move(info));
    }
    const TypeInfo& add(std::unique_ptr<TypeInfo> info);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index t) const;
    std::vector<const TypeInfo*> all() const;  // sorted by name

private:
    // Owns the descriptions; both maps point into it. The unique_ptrs keep the addresses stable
    // while the vector grows, and entries are not removed, so pointers from find() and all() stay
    // valid as long as the registry.
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, const TypeInfo*> by_name_;
    std::unordered_map<std::type_index, const TypeInfo*> by_type_;
};

// Put in the component's .cpp file:  VELMORA_COMPONENT(GamePlayUI)
// A component class provides `static void describe(engine::Describer&)`.
#define VELMORA_CONCAT2(a, b) a##b
// The extra step is needed because ## pastes its operands unexpanded. Passing through here first
// turns __LINE__ into its number, giving velmora_registered_12 instead of
// velmora_registered___LINE__.
#define VELMORA_CONCAT(a, b) VELMORA_CONCAT2(a, b)
// Initialising the namespace-scope reference is what runs the registration at start-up. The
// unnamed namespace keeps it local to the file, so two files can use the same line number; two
// uses on one line would clash.
#define VELMORA_COMPONENT_NAMED(T, NAME)                                                   \
    namespace {                                                                            \
    [[maybe_unused]] const ::engine::TypeInfo& VELMORA_CONCAT(velmora_registered_, __LINE__) = \
        ::engine::ComponentRegistry::instance().add<T>(NAME);                              \
    }
// #T is the argument as written, so VELMORA_COMPONENT(ui::Slider) registers "ui::Slider". Use the
// NAMED form where scenes should use another name.
#define VELMORA_COMPONENT(T) VELMORA_COMPONENT_NAMED(T, #T)

// Static state that game code defines is reset when an Engine is built, so
// every test and every run starts clean. Put in a .cpp:
//   VELMORA_STATIC_RESET(OnTenter1) { OnTenter1::rewindBool = false; }
class StaticsRegistry {
public:
    static StaticsRegistry& instance();
    int add(std::function<void()> reset);
    void reset_all();

private:
    std::vector<std::function<void()>> resets_;
};
// Declares the reset function, registers its address, and ends on the function's header, so the
// braces written after the macro become its body. TAG is pasted into identifiers, so it must be a
// plain name, used once per file.
#define VELMORA_STATIC_RESET(TAG)                                                         \
    static void VELMORA_CONCAT(velmora_reset_, TAG)();                                   \
    namespace {                                                                          \
    [[maybe_unused]] const int VELMORA_CONCAT(velmora_reset_reg_, TAG) =                  \
        ::engine::StaticsRegistry::instance().add(&VELMORA_CONCAT(velmora_reset_, TAG));  \
    }                                                                                    \
    static void VELMORA_CONCAT(velmora_reset_, TAG)()

}  // namespace engine
