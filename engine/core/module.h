#pragma once

namespace engine {

class Engine;

// A subsystem the engine drives at fixed points of the frame (physics, input,
// audio, rendering, saved state, ...). Modules are added to an Engine by the
// driver that builds it (app, test, benchmark) and are reached through
// Engine::module<T>().
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void attach(Engine&) {}
    // Step 1: turn pending input events into input state.
    virtual void begin_frame(float /*unscaled_delta*/) {}
    // Step 4, once per tick, after the physics-step callbacks.
    virtual void physics_tick(float /*step*/) {}
    // Step 8 (alpha = fraction of a tick since the last one, for interpolation).
    virtual void render(float /*alpha*/) {}
    // Step 10, after deferred destruction (the saved state commits here).
    virtual void end_frame() {}
    // Before the objects of an outgoing scene are destroyed, and after a new one is up.
    virtual void scene_unloading() {}
    virtual void scene_loaded() {}
    // A teleport or rewind: interpolation history must restart.
    virtual void reset_interpolation() {}
    virtual void shutdown() {}
};

}  // namespace engine
