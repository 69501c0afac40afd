/*
 * Shows a caption when one of a few known clips starts and hides it when its time is up. While
 * enabled, and with the captions option on, it is subscribed to the audio module's clip_started
 * event. heard() looks up the clip, shows the panel and sets left_, which update() counts down; a
 * positive left_ means a caption is up.
 */
#include "game/props/Subtitles.h"

#include <array>
#include <utility>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs_store.h"
#include "engine/ui/text.h"
#include "game/common/Catalogue.h"
#include "game/common/player_options.h"

namespace game {

void Subtitles::describe(engine::Describer& d) {
    d.field("panel", &Subtitles::panel);
    d.field("line", &Subtitles::line);
    d.field("seconds", &Subtitles::seconds);
}

std::string_view Subtitles::caption_for(std::string_view clip) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kCaptions = {{
        {"Siren", "[Ambulance siren]"},
        {"Fail", "[Crash]"},
        {"Blast", "[Blast - the rotor hit something]"},
        {"Ouch", "Patient: \"Ouch!\""},
    }};
    // The match is exact, case included: "Ouch" has a caption, "ouch" has none.
    for (auto& [name, text] : kCaptions)
        if (name == clip) return text;
    return {};
}

void Subtitles::start() {
    // A clip may already have been heard since on_enable(); its caption still has time left and
    // must not be hidden.
    if (left_ <= 0)
        if (auto* p = panel.get()) p->set_active(false);
}

void Subtitles::on_enable() {
    if (auto* p = panel.get()) p->set_active(false);
    left_ = 0;
    if (subscribed_) return;
    // The option is read only here, so a change made while the component is enabled takes effect
    // at its next enable.
    if (!options::is_on(engine::prefs(), catalogue::keys::vm_subtitles)) return;
    auto* audio = engine().module<engine::audio::AudioModule>();
    if (!audio) return;
    token_ = audio->clip_started.subscribe([this](const std::string& clip) { heard(clip); });
    subscribed_ = true;
}

// The handler holds a bare this pointer, so the subscription must not outlive the component.
void Subtitles::on_disable() {
    if (!subscribed_) return;
    if (auto* audio = engine().module<engine::audio::AudioModule>()) audio->clip_started.unsubscribe(token_);
    subscribed_ = false;
}

void Subtitles::heard(const std::string& clip) {
    const auto text = caption_for(clip);
    if (text.empty()) return;
    if (auto* t = line.get()) t->set_text(std::string(text));
    if (auto* p = panel.get()) p->set_active(true);
    // A new caption replaces the one on show and gets the full time again.
    left_ = seconds;
}

void Subtitles::update() {
    if (left_ <= 0) return;
    // Real time: a caption must go away on a frozen screen too.
    left_ -= engine().time().unscaled_delta;
    if (left_ <= 0)
        if (auto* p = panel.get()) p->set_active(false);
}

VELMORA_COMPONENT(Subtitles)

}  // namespace game
