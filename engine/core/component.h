#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/collision.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

namespace detail {
// A small number per C++ type, handed out on first use: the index of the
// type's slot in the look-up caches of objects and of the object store.
std::size_t next_type_slot();
template <class T>
std::size_t type_slot() {
    static const std::size_t slot = next_type_slot();
    return slot;
}
}  // namespace detail

class SceneObject;
class Transform;
class Engine;
class Gui;
struct TypeInfo;

// Base of every component. Override only the callbacks you need; the engine
// calls them in the frame order written above Engine::frame().
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    bool attached() const { return object_ != nullptr; }
    // Kept beside object_ so that scripts running every frame reach their
    // transform and engine without a call.
    Transform& transform() const { return *transform_; }
    Engine& engine() const { return *engine_; }
    const std::string& name() const;  // the object's name

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool is_active_and_enabled() const;
    bool destroyed() const { return destroyed_; }
    bool started() const { return started_; }

    // Registered type, or null for unregistered helper components (tests).
    const TypeInfo* type() const { return type_; }
    std::string type_name() const;

    template <class T>
    T* get_component() const;

    // Timed calls of a registered method, on scaled time. They die with the
    // component (not with deactivation).
    void invoke(std::string_view method, double delay);
    void invoke_repeating(std::string_view method, double delay, double rate);
    void cancel_invokes();
    void cancel_invoke(std::string_view method);
    bool is_invoking(std::string_view method) const;
    bool is_invoking() const;
    // Calls a registered method now by name (false when it has none).
    bool call_method(std::string_view method);

    // Delayed routines; stopped when the object is deactivated or destroyed.
    std::uint64_t start_routine(Routine r);
    void stop_routine(std::uint64_t id);
    void stop_routines();

    // Engine callbacks.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void fixed_update() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void end_of_frame() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_app_pause(bool /*paused*/) {}
    virtual void on_trigger_enter(const Collision&) {}
    virtual void on_trigger_stay(const Collision&) {}
    virtual void on_trigger_exit(const Collision&) {}
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_collision_stay(const Collision&) {}
    virtual void on_collision_exit(const Collision&) {}
    virtual void on_pointer_down() {}
    virtual void on_gui(Gui&) {}

    // Per-frame callbacks a concrete type overrides (bits of Engine's phase
    // walks); types the engine does not know are called for every phase.
    enum CallbackBits : std::uint8_t {
        kFixedUpdate = 1,
        kUpdate = 2,
        kLateUpdate = 4,
        kEndOfFrame = 8,
        // Contact callbacks the physics only calls where someone listens.
        kTriggerStay = 16,
        kCollisionStay = 32,
        kAllCallbacks = 0xff
    };
    template <class T>
    static constexpr std::uint8_t overridden_callbacks();
    void set_callback_mask(std::uint8_t m) { callbacks_ = m; }
    std::uint8_t callback_mask() const { return callbacks_; }

private:
    friend class ObjectStore;
    friend class SceneObject;
    void attach_to(SceneObject& o);
    std::uint8_t callbacks_ = kAllCallbacks;
    SceneObject* object_ = nullptr;
    Transform* transform_ = nullptr;
    Engine* engine_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabled_called_ = false;  // on_enable delivered, on_disable pending
    bool started_ = false;
    bool destroyed_ = false;
    bool in_start_list_ = false;
    std::uint32_t index_ = 0;  // position in the engine's component list
};

// A callback counts as overridden unless name lookup lands on Component's own
// (an inaccessible override also counts, to be safe).
template <class T>
constexpr std::uint8_t Component::overridden_callbacks() {
    std::uint8_t m = 0;
    using Base = void (Component::*)();
    if constexpr (requires { &T::fixed_update; }) {
        if constexpr (!std::is_same_v<decltype(&T::fixed_update), Base>) m |= kFixedUpdate;
    } else
        m |= kFixedUpdate;
    if constexpr (requires { &T::update; }) {
        if constexpr (!std::is_same_v<decltype(&T::update), Base>) m |= kUpdate;
    } else
        m |= kUpdate;
    if constexpr (requires { &T::late_update; }) {
        if constexpr (!std::is_same_v<decltype(&T::late_update), Base>) m |= kLateUpdate;
    } else
        m |= kLateUpdate;
    if constexpr (requires { &T::end_of_frame; }) {
        if constexpr (!std::is_same_v<decltype(&T::end_of_frame), Base>) m |= kEndOfFrame;
    } else
        m |= kEndOfFrame;
    using Contact = void (Component::*)(const Collision&);
    if constexpr (requires { &T::on_trigger_stay; }) {
        if constexpr (!std::is_same_v<decltype(&T::on_trigger_stay), Contact>) m |= kTriggerStay;
    } else
        m |= kTriggerStay;
    if constexpr (requires { &T::on_collision_stay; }) {
        if constexpr (!std::is_same_v<decltype(&T::on_collision_stay), Contact>) m |= kCollisionStay;
    } else
        m |= kCollisionStay;
    return m;
}

}  // namespace engine
