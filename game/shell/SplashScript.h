#pragma once
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace game {

// The first scene: shows the busy spinner and loads the menu in the background.
class SplashScript : public engine::Component {
public:
    static void describe(engine::Describer& d);
    void awake() override;
    void start() override;
    void MenuLoadCall();

private:
    engine::Routine Load();
};

}  // namespace game
