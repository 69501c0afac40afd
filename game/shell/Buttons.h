#pragma once
#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace game {

// Debug ad buttons drawn in the immediate-mode GUI pass; each writes its
// one-shot key the first time it is pressed.
class Buttons : public engine::Component {
public:
    static void describe(engine::Describer& d);
    Buttons();

    bool isMenu = true;
    bool onPause = false;
    bool PauseAd = true;
    bool onGameOver = false;
    bool GameOverAd = true;
    bool onLevelClear = false;
    bool LevelClearAd = true;
    bool rewardVideo = false;
    bool RewardVideoAd = true;
    bool DestroyBanner = false;
    bool DestroyBannerAd = true;
    float SW = 0;
    float SH = 0;

    void on_gui(engine::Gui& gui) override;
    void update() override;
};

}  // namespace game
