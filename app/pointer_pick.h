#pragma once
#include "engine/core/module.h"

namespace engine {
class Engine;
}

namespace app {

// A press that no UI control takes is cast as a ray from the main camera
// into the world; the collider it hits first (triggers included) gets
// on_pointer_down on its object's components — taps on 3D objects.
class PointerPickModule : public engine::EngineModule {
public:
    void attach(engine::Engine& e) override { engine_ = &e; }
    void begin_frame(float unscaled_delta) override;

private:
    engine::Engine* engine_ = nullptr;
};

}  // namespace app
