#pragma once
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect_transform.h"

namespace game {

class AdsCallerManager;
class RectangleBannerAd_aa;

// The menu scene's one component: screens, modes, level select, locks, and
// (MainMenu_options.cpp) the options screen and the outside links.
class MainMenu : public engine::Component {
public:
    static void describe(engine::Describer& d);
    using ObjectRef = engine::Ref<engine::SceneObject>;

    ObjectRef Mmenu, ModeScreen, SelectionScreen, normal, challenge, HeliRescue;
    engine::Ref<engine::ui::RectTransform> steering, tilt, buttons;
    ObjectRef Options, vibOn, vibOff;
    bool isvib = false;
    ObjectRef volon, voloff;
    bool isVol = false;
    ObjectRef Blue1, Blue2, Blue3, Blue4, Blue5, Dark1, Dark2, Dark3, Dark4, Dark5;
    int SenitivityCounter = 0;
    std::vector<ObjectRef> lockArray;
    engine::Ref<engine::audio::AudioSource> music;
    ObjectRef auto_tick, manual_tick;
    ObjectRef playbtn_hilighter, modbtn_hilighter, lvl1btn_hilighter;
    ObjectRef LoadingScrn, ModeInfoPanel, resuemodelockinfo;
    engine::Ref<AdsCallerManager> AdsCallerManager_GM;
    engine::Ref<RectangleBannerAd_aa> Rectanglead_aa_GM;
    bool ShowBanner = false;

    void start() override;
    void on_disable() override;

    // Screens and modes
    void Play();
    void ModeBack();
    void Normal();
    void Challenge();
    void HeliRescueAmbulance();
    void LevelBack();
    void MOdeLock_Click();
    void RescueMOdeLock_Click();
    void modeinfoOff();
    void RescuemodeinfoOff();
    // Level handlers, in panel order
    void lev1(), lev2(), lev2B(), lev2C(), lev3(), lev3B(), lev4(), lev5(), lev6(), lev7();
    void Clev1(), Clev2(), Clev3(), Clev4(), Clev5(), Clev6(), Clev7(), Clev8();
    void Newlevel1(), Newlevel2(), Newlevel3(), Newlevel4(), Newlevel5(), Newlevel6(), Newlevel7(), Newlevel8(),
        Newlevel9(), Newlevel10();

    // Options and links (MainMenu_options.cpp)
    void options();
    void OptionBack();
    void Steering();
    void Tilt();
    void Buttons();
    void Sensitivity();
    void vibration();
    void Volume();
    void Manual_Gears();
    void Auto_Gears();
    void ShareB();
    void MoreB();
    void Face();
    void Insta();
    void Twitter();
    void Gmail();
    void Privacypolicy();

    // The lock rule over lockArray (also used by tests and tools).
    void apply_locks();

private:
    void select_level(const char* scene);
    engine::Routine Load();
    engine::Routine HideBanner_Func();
    void show_sensitivity_step(int step);
    void size_schemes(int scheme);         // 0 steering, 1 tilt, 2 buttons
    static void store_scheme(int scheme);  // exactly one of the three keys set
    // The switch's two images and the saved value follow `on`; volume also
    // pauses or resumes all sound.
    void set_vibration(bool on);
    void set_volume(bool on);
};

}  // namespace game
