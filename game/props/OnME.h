#pragma once
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace game {

// Reveals h1 ... h14 one by one over about 3.6 s, then switches itself off.
class OnME : public engine::Component {
public:
    static void describe(engine::Describer& d);
    float timer = 0;
    engine::Ref<engine::SceneObject> h1, h2, h3, h4, h5, h6, h7, h8, h9, h10, h11, h12, h13, h14;
    void update() override;
};

}  // namespace game
