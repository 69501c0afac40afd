/*
 * Plays sounds for a scene object by holding voice ids in a shared mixer: one main voice and a
 * list of one-shots. The play calls find the mixer and keep the ids it returns; late_update() then
 * sends the current field values to those voices and drops ids the mixer no longer knows.
 * Stopping, pausing and the queries use only a mixer that was already found.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_module.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine::audio {

void AudioSource::describe(Describer& d) {
    d.field("clip", &AudioSource::clip).describe("sound resource name in content/sounds/");
    d.field("loop", &AudioSource::loop);
    d.field("volume", &AudioSource::volume).describe("0..1");
    d.field("pitch", &AudioSource::pitch).describe("playback speed, 0..4");
    d.field("spatial", &AudioSource::spatial).describe("positioned at the object (3D) rather than everywhere");
    d.field("play_on_awake", &AudioSource::play_on_awake).describe("play `clip` whenever the source is enabled");
    d.state("playing", &AudioSource::is_playing);
    d.method("Play", &AudioSource::play);
    d.method("Stop", &AudioSource::stop);
    d.method("Pause", &AudioSource::pause);
    d.method("UnPause", &AudioSource::unpause);
    d.method("PlayOneShot", &AudioSource::play_once);
}

AudioSource::~AudioSource() { release(); }

// The mixer is held weakly, so a source does not keep it alive; once it is gone the module is
// asked again. Null when there is no module.
std::shared_ptr<Mixer> AudioSource::mixer_for_play() {
    if (auto m = mixer_.lock()) return m;
    auto* module = engine().module<AudioModule>();
    if (!module) return nullptr;
    mixer_ = module->shared_mixer();
    return mixer_.lock();
}

VoiceParams AudioSource::params(float scale, bool looping) const {
    VoiceParams p;
    // May exceed 1: volume 0.8 at scale 2 gives 1.6, which the mixer clamps to 1.
    p.gain = volume * scale;
    p.pitch = pitch;
    p.loop = looping;
    p.spatial = spatial;
    if (spatial) p.position = transform().position();
    return p;
}

void AudioSource::play() {
    auto m = mixer_for_play();
    if (!m) return;
    // Lifts the pause for held one-shots too. Left set, paused_ would make is_playing() false for
    // the new voice.
    if (paused_) unpause();
    // The old voice ends before the clip is checked, so play() with an empty clip silences the
    // main sound and leaves one-shots running.
    if (main_) m->stop(main_);
    main_ = 0;
    if (clip.empty()) return;
    auto c = m->clip(clip);
    main_ = m->play(c, params(1.0f, loop));
    // A clip that failed to load is null and gets id 0, so only a sound that has a voice is
    // announced.
    if (main_ && c) announce(*c);
}

void AudioSource::announce(const AudioClip& c) {
    if (auto* module = engine().module<AudioModule>()) module->clip_started.raise(c.name);
}

void AudioSource::play_once() { play_one_shot(std::string_view{}); }

void AudioSource::play_one_shot(std::string_view clip_name, float volume_scale) {
    auto m = mixer_for_play();
    if (!m) return;
    const std::string_view name = clip_name.empty() ? std::string_view(clip) : clip_name;
    if (name.empty()) return;
    play_one_shot(m->clip(name), volume_scale);
}

void AudioSource::play_one_shot(const std::shared_ptr<const AudioClip>& c, float volume_scale) {
    auto m = mixer_for_play();
    if (!m || !c) return;
    if (const VoiceId id = m->play(c, params(volume_scale, false))) {
        // The mixer starts voices unpaused, so one begun during pause() is held here to wait for
        // unpause().
        if (paused_) m->set_voice_paused(id, true);
        shots_.push_back({id, volume_scale});
        announce(*c);
    }
}

void AudioSource::stop() {
    release();
    // on_disable() comes through here, so a source disabled while paused is not paused when
    // enabled again.
    paused_ = false;
}

void AudioSource::release() {
    if (auto m = mixer_.lock()) {
        if (main_) m->stop(main_);
        for (auto& s : shots_) m->stop(s.id);
    }
    main_ = 0;
    shots_.clear();
}

void AudioSource::pause() {
    paused_ = true;
    if (auto m = mixer_.lock()) {
        if (main_) m->set_voice_paused(main_, true);
        for (auto& s : shots_) m->set_voice_paused(s.id, true);
    }
}

void AudioSource::unpause() {
    paused_ = false;
    if (auto m = mixer_.lock()) {
        if (main_) m->set_voice_paused(main_, false);
        for (auto& s : shots_) m->set_voice_paused(s.id, false);
    }
}

bool AudioSource::is_playing() const {
    if (paused_) return false;
    auto m = mixer_.lock();
    if (!m) return false;
    if (main_ && m->exists(main_)) return true;
    return std::any_of(shots_.begin(), shots_.end(), [&](const OneShot& s) { return m->exists(s.id); });
}

double AudioSource::time() const {
    auto m = mixer_.lock();
    return m && main_ ? m->cursor(main_) : 0.0;
}

float AudioSource::audible_gain() const {
    auto m = mixer_.lock();
    return m && main_ ? m->audible_gain(main_) : 0.0f;
}

void AudioSource::on_enable() {
    if (play_on_awake && !clip.empty()) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::late_update() {
    auto m = mixer_.lock();
    if (!m) return;
    if (main_) {
        if (m->exists(main_))
            m->update(main_, params(1.0f, loop));
        else
            main_ = 0;
    }
    std::erase_if(shots_, [&](const OneShot& s) { return !m->exists(s.id); });
    // The scale is kept per shot so volume changes stay proportional: at scale 0.6, volume going
    // from 1 to 0.5 takes the gain from 0.6 to 0.3.
    for (auto& s : shots_) m->update(s.id, params(s.scale, false));
}

}  // namespace engine::audio

VELMORA_COMPONENT_NAMED(engine::audio::AudioSource, "AudioSource")
