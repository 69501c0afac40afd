#pragma once
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

// Shows or hides a designer-set object. One that a scene left unset or that
// is gone is skipped, so the rest of the step still runs (saved progress,
// analytics, the next screen); the content checker reports the gap.
inline void show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (auto* p = o.get()) p->set_active(on);
}

}  // namespace game
