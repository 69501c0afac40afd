#pragma once
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace game {

// Removes its own object 4 s after it starts.
class DestroY : public engine::Component {
public:
    static void describe(engine::Describer& d);
    void start() override;
    void OFF();
};

// Hides its object `delaytime` seconds after every activation.
class autoOffObj : public engine::Component {
public:
    static void describe(engine::Describer& d);
    float delaytime = 3;
    void on_enable() override;
    void HideObj();
};

// A rising, growing glow that starts over from the bottom.
class GreenParticles : public engine::Component {
public:
    static void describe(engine::Describer& d);
    glm::vec3 temp1{0.0f};
    void update() override;
};

}  // namespace game
