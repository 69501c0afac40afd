/*
 * Drawing and acting are split: the GUI pass only raises a flag for the button that was pressed,
 * and update later turns raised flags into preference keys. Each button has a second flag that
 * starts true and is cleared once its key is written, which makes the write happen once per
 * component.
 */
#include "game/shell/Buttons.h"

#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"
#include "game/common/Catalogue.h"

namespace game {

void Buttons::describe(engine::Describer& d) { d.field("isMenu", &Buttons::isMenu); }

Buttons::Buttons() {
    // The layout size is the screen's when the component is made, and stays.
    if (auto* e = engine::Engine::current_or_null())
        if (auto* dev = e->module<engine::DeviceServices>()) {
            // Without an engine or device services both sizes stay 0, and the button rectangles
            // collapse to nothing.
            SW = float(dev->width());
            SH = float(dev->height());
        }
}

void Buttons::on_gui(engine::Gui& gui) {
    if (!isMenu) return;
    // On a 1000 wide screen a button is 200 by 100, whatever the screen height.
    const float w = 0.2f * SW, h = 0.1f * SW;  // height follows the width
    if (gui.button({0.4f * SW, 0.2f * SH, w, h}, "onPause")) onPause = true;
    if (gui.button({0.4f * SW, 0.4f * SH, w, h}, "onGameOver")) onGameOver = true;
    if (gui.button({0.4f * SW, 0.6f * SH, w, h}, "onLevelClear")) onLevelClear = true;
    if (gui.button({0.4f * SW, 0.8f * SH, w, h}, "rewardVideo")) rewardVideo = true;
    if (gui.button({0.05f * SW, 0.8f * SH, w, h}, "DestroyBanner")) DestroyBanner = true;
}

void Buttons::update() {
    struct OneShot {
        bool Buttons::*pressed;
        bool Buttons::*armed;
        const char* key;
    };
    // Member pointers pair each pressed flag with its armed flag and key, so one loop handles them
    // all.
    static constexpr OneShot kShots[] = {
        {&Buttons::onPause, &Buttons::PauseAd, catalogue::keys::Pause},
        {&Buttons::onGameOver, &Buttons::GameOverAd, catalogue::keys::GameOver},
        {&Buttons::onLevelClear, &Buttons::LevelClearAd, catalogue::keys::LevelClear},
        {&Buttons::rewardVideo, &Buttons::RewardVideoAd, catalogue::keys::RewardVideo},
        {&Buttons::DestroyBanner, &Buttons::DestroyBannerAd, catalogue::keys::Hide},
    };
    auto& p = engine::prefs();
    for (const auto& shot : kShots) {
        // The pressed flag is not lowered after the write, so clearing the armed flag is what
        // stops the key being set again every frame.
        if (!(this->*shot.pressed) || !(this->*shot.armed)) continue;
        p.set_int(shot.key, 1);
        this->*shot.armed = false;
    }
}

}  // namespace game

VELMORA_COMPONENT_NAMED(game::Buttons, "Buttons")
