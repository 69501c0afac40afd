#pragma once
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace game {

// A trigger volume that restarts the running level when the player enters it.
class LevelLoader : public engine::Component {
public:
    static void describe(engine::Describer& d);
    void on_trigger_enter(const engine::Collision& other) override;
};

// Handlers for a test level select: load "Level1" ... "Level5" by name.
class LevelLoader1 : public engine::Component {
public:
    static void describe(engine::Describer& d);
    void L1();
    void L2();
    void L3();
    void L4();
    void L5();
};

}  // namespace game
