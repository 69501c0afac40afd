#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "game/rewind/RewindHost.h"

namespace engine::physics {
class Rigidbody;
}
namespace engine::ui {
class Slider;
}

namespace game {

class RewindObjectsTimeKeeper;
class RectangleBannerAd_aa;
class AdsCallerManager;

// The level controller on "Canvas": starts a level run, counts down the
// Challenge-range timer with its one-time bonus, completes and fails the
// level, keeps the game frozen behind its screens, switches control schemes
// and leaves the level. The rewind operations live in GamePlayUI_rewind.cpp.
class GamePlayUI : public RewindHost {
public:
    static void describe(engine::Describer& d);

    // Field order matters to level designers reading the component catalogue.
    bool compOnce = false;
    engine::Ref<engine::SceneObject> pausePanel;
    engine::Ref<engine::SceneObject> GameOverPanel;
    engine::Ref<engine::SceneObject> CompletePanel;
    engine::Ref<engine::SceneObject> TimeShow;
    float timer = 0;
    bool timerBool = false;
    int minutes = 0;
    int seconds = 0;
    bool Bool = false;
    bool SaveLastPos = false;
    std::vector<engine::Ref<RewindObjectsTimeKeeper>> RewindObj;
    std::vector<engine::Ref<engine::physics::Rigidbody>> RewindRigidBody;
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::SceneObject> RewindSliderBtn;
    engine::Ref<engine::SceneObject> RewindPlayBtn;
    engine::Ref<engine::SceneObject> RewardPanel;
    engine::Ref<engine::SceneObject> reward_ad_unavailable;
    bool OnceReward = false;
    bool timeReward = false;
    engine::Ref<engine::SceneObject> Loading_panel;
    engine::Ref<engine::SceneObject> RateUs_Panel;
    engine::Ref<RectangleBannerAd_aa> Rectanglead_aa_GMScript;
    engine::Ref<AdsCallerManager> AdsCallerManager_GM;
    bool IsAlreadyPaused = false;
    bool reverisssng = false;

    // Engine callbacks.
    void start() override;
    void update() override;
    void end_of_frame() override;
    void on_app_pause(bool paused) override;
    void on_disable() override;

    // Result and offer.
    void levComp();
    void GameOver();
    void YES_Click();
    void NO_Click();
    void ShowBanner_Func();
    void HideBanner_Func();

    // Pause and the ways out.
    void Pause();
    void Resume();
    void Restart();
    void Next();
    void MainMenu();
    engine::Routine Load();

    // Control schemes, rate prompt, intro end.
    void Steering();
    void Tilt();
    void Touchbuttons();
    void Rate_Us();
    void LaterRate();
    void timer_Start();

    // Rewind (GamePlayUI_rewind.cpp).
    void RewindPlayClickGM() override;
    bool rewind_playing() const override { return reverisssng; }
    void set_rewind_playing(bool on) override { reverisssng = on; }
    engine::ui::Slider* rewind_slider() const override { return slider.get(); }
    void DElayPlay();
    void startrewind();

private:
    // Per-frame steps owned by the rewind flow (GamePlayUI_rewind.cpp).
    void rewindPlaybackStep();
    void rewindIndexStep();
    void crashDetectionStep();

    void rewardOutcomeStep();
    void countdownStep();
    void timeOutStep();
    void ambulanceToggle();
    void bannerRelease();
    void holdBehindOpenScreens();
    bool screenHoldsPlay() const;
    bool crashWaiting() const;
    void schemeButton(int s, int t, int b);
    void logEndEvents(bool cleared);
    int buildIndex() const;
};

}  // namespace game
