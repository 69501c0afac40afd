#pragma once
#include <string>

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace game::heli {

// The component a designer promised on an object; its absence stops the
// running callback like a missing reference does.
template <class T>
T& require_component(const engine::SceneObject& o) {
    if (auto* c = o.get_component<T>()) return *c;
    throw engine::MissingReference("\"" + o.path() + "\" has no " + engine::component_type_name(typeid(T)));
}

}  // namespace game::heli
