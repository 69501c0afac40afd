#include "game/shell/Buttons.h"

#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"

namespace game {

void Buttons::describe(engine::Describer& d) { d.field("isMenu", &Buttons::isMenu); }

Buttons::Buttons() {
    // The layout size is the screen's when the component is made, and stays.
    if (auto* e = engine::Engine::current_or_null())
        if (auto* dev = e->module<engine::DeviceServices>()) {
            SW = float(dev->width());
            SH = float(dev->height());
        }
}

void Buttons::on_gui(engine::Gui& gui) {
    if (!isMenu) return;
    const float w = 0.2f * SW, h = 0.1f * SW;  // height follows the width
    if (gui.button({0.4f * SW, 0.2f * SH, w, h}, "onPause")) onPause = true;
    if (gui.button({0.4f * SW, 0.4f * SH, w, h}, "onGameOver")) onGameOver = true;
    if (gui.button({0.4f * SW, 0.6f * SH, w, h}, "onLevelClear")) onLevelClear = true;
    if (gui.button({0.4f * SW, 0.8f * SH, w, h}, "rewardVideo")) rewardVideo = true;
    if (gui.button({0.05f * SW, 0.8f * SH, w, h}, "DestroyBanner")) DestroyBanner = true;
}

void Buttons::update() {
    auto& p = engine::prefs();
    if (onPause && PauseAd) {
        p.set_int("Pause", 1);
        PauseAd = false;
    }
    if (onGameOver && GameOverAd) {
        p.set_int("GameOver", 1);
        GameOverAd = false;
    }
    if (onLevelClear && LevelClearAd) {
        p.set_int("LevelClear", 1);
        LevelClearAd = false;
    }
    if (rewardVideo && RewardVideoAd) {
        p.set_int("Reward Video", 1);
        RewardVideoAd = false;
    }
    if (DestroyBanner && DestroyBannerAd) {
        p.set_int("Hide", 1);
        DestroyBannerAd = false;
    }
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::Buttons, "Buttons")
