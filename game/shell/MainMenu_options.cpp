// The options screen and the outside links of the menu.
#include <algorithm>

#include "engine/audio/audio_module.h"
#include "engine/core/log.h"
#include "engine/device/device_services.h"
#include "engine/prefs/prefs_store.h"
#include "game/common/Catalogue.h"
#include "game/common/GameConfig.h"
#include "game/shell/MainMenu.h"
#include "game/common/show.h"

namespace game {
namespace {

// Percent-encodes byte by byte, so a multi-byte character becomes several % groups. Reading each
// byte as unsigned char keeps isalnum() within its valid range and makes the shift below give an
// index from 0 to 15.
std::string url_encode(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            out += char(c);
        else {
            out += '%';
            // The high four bits pick the first digit and the low four the second: a space, 0x20,
            // becomes %20 and a line break, 0x0A, becomes %0A.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void open(std::string_view key) {
    const std::string url = config::link(key);
    // An empty link ends in a warning that names the key, and the device is not asked to open
    // anything.
    if (url.empty()) {
        engine::log_warning("no link configured for \"" + std::string(key) + "\"");
        return;
    }
    engine::device().open_link(url);
}

}  // namespace

void MainMenu::options() {
    show(Options, true);
    show(Mmenu, false);
    // The counter comes straight from the store and may lie outside 1 to 5; the step pictures are
    // then left as they are.
    if (SenitivityCounter >= 1 && SenitivityCounter <= 5) show_sensitivity_step(SenitivityCounter);
    auto& prefs = engine::prefs();
    // The first key that is set wins, in the order S, T, B. With none set, no picture is resized.
    if (prefs.get_int(catalogue::keys::S) == 1)
        size_schemes(0);
    else if (prefs.get_int(catalogue::keys::T) == 1)
        size_schemes(1);
    else if (prefs.get_int(catalogue::keys::B) == 1)
        size_schemes(2);
}

void MainMenu::OptionBack() {
    show(Options, false);
    show(Mmenu, true);
}

void MainMenu::size_schemes(int scheme) {
    // The chosen one is enlarged; tilt's enlarged image is a little shorter.
    const glm::vec2 small(5, 20);
    const glm::vec2 big[3] = {{15, 40}, {15, 35}, {15, 40}};
    engine::Ref<engine::ui::RectTransform>* rects[3] = {&steering, &tilt, &buttons};
    // For scheme 1 tilt gets 15 by 35 and the other two 5 by 20. An empty reference is skipped and
    // the rest are still sized.
    for (int i = 0; i < 3; ++i)
        if (*rects[i]) (*rects[i])->size_delta = (i == scheme) ? big[i] : small;
}

// All three keys are written each time because options() tests them in order: a leftover S would
// hide a newer T or B.
void MainMenu::store_scheme(int scheme) {
    auto& p = engine::prefs();
    p.set_int(catalogue::keys::S, scheme == 0 ? 1 : 0);
    p.set_int(catalogue::keys::T, scheme == 1 ? 1 : 0);
    p.set_int(catalogue::keys::B, scheme == 2 ? 1 : 0);
}

void MainMenu::Steering() {
    size_schemes(0);
    store_scheme(0);
}

void MainMenu::Tilt() {
    size_schemes(1);
    store_scheme(1);
}

void MainMenu::Buttons() {
    size_schemes(2);
    store_scheme(2);
}

void MainMenu::show_sensitivity_step(int step) {
    const ObjectRef* blue[5] = {&Blue1, &Blue2, &Blue3, &Blue4, &Blue5};
    const ObjectRef* dark[5] = {&Dark1, &Dark2, &Dark3, &Dark4, &Dark5};
    for (int k = 1; k <= 5; ++k) {
        show(*blue[k - 1], k == step);
        show(*dark[k - 1], k == step);
    }
}

void MainMenu::Sensitivity() {
    // The counter is the stored "SC", which may hold anything: every value
    // above the last step wraps to the first, as 5 does, without the sum
    // leaving the int range.
    SenitivityCounter = std::min(SenitivityCounter, 5) + 1;
    // From 3 the sum above gives 4; from 5, or from a stored 900, it gives 6 and wraps to 1 here.
    if (SenitivityCounter > 5) SenitivityCounter = 1;
    if (SenitivityCounter >= 1 && SenitivityCounter <= 5) {
        show_sensitivity_step(SenitivityCounter);
        engine::prefs().set_int(catalogue::keys::SC, SenitivityCounter);
    }
}

void MainMenu::set_vibration(bool on) {
    isvib = on;
    show(vibOn, on);
    show(vibOff, !on);
    engine::prefs().set_int(catalogue::keys::vib, on ? 1 : 0);
}

void MainMenu::set_volume(bool on) {
    isVol = on;
    show(volon, on);
    show(voloff, !on);
    engine::prefs().set_int(catalogue::keys::vol, on ? 1 : 0);
    // Without an audio module the switch and the saved value still change.
    if (auto* audio = engine::audio::audio()) audio->set_paused(!on);
}

// The toggles flip the flags that start() loaded, not the stored values.
void MainMenu::vibration() { set_vibration(!isvib); }
void MainMenu::Volume() { set_volume(!isVol); }

void MainMenu::Manual_Gears() { engine::prefs().set_int(catalogue::keys::allowgears, 1); }
void MainMenu::Auto_Gears() { engine::prefs().set_int(catalogue::keys::allowgears, 0); }

void MainMenu::ShareB() { engine::device().share("Velmora\n" + config::link("share_game")); }
void MainMenu::MoreB() { open("more_games"); }
void MainMenu::Face() { open("facebook"); }
void MainMenu::Insta() { open("instagram"); }
void MainMenu::Twitter() { open("twitter"); }
void MainMenu::Privacypolicy() { open("privacy_policy"); }

void MainMenu::Gmail() {
    const std::string to = config::link("feedback_mail");
    if (to.empty()) {
        engine::log_warning("no feedback address configured");
        return;
    }
    // Only the body is encoded: it is free text, and a raw & or line break in it would break up
    // the link. The address goes in as configured.
    engine::device().open_link("mailto:" + to + "?subject=Email&body=" + url_encode(config::link("feedback_body")));
}

}  // namespace game
