/*
 * Connects one engine to a Mixer, choosing its backend at construction and passing on the frame,
 * shutdown and playback calls.
 */
#include "engine/audio/audio_module.h"

#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::audio {

namespace {

// The silent choice is made before OpenAL is tried, so a silent run opens no device. A failed open
// is logged with its reason and falls back to silence.
std::unique_ptr<AudioBackend> open_backend(bool force_silent) {
    const char* env = std::getenv("VELMORA_AUDIO");
    if (force_silent || (env && std::string(env) == "silent")) return make_silent_backend();
    std::string why;
    if (auto b = make_openal_backend(why)) {
        log_info("Audio: " + b->name());
        return b;
    }
    log_info("Audio: " + why + ", sound is silent");
    return make_silent_backend();
}

}  // namespace

AudioModule::AudioModule(bool force_silent) : mixer_(std::make_shared<Mixer>(open_backend(force_silent), "")) {}

AudioModule::~AudioModule() = default;

// The sounds folder is set here because the constructor has no engine to ask for its content
// directory.
void AudioModule::attach(Engine& engine) { mixer_->set_sounds_dir(engine.content_dir() / "sounds"); }

// Takes the unscaled delta, so the game's time scale does not affect the mixer's clock.
void AudioModule::begin_frame(float unscaled_delta) { mixer_->advance(double(unscaled_delta)); }

void AudioModule::shutdown() { mixer_->stop_all(); }

VoiceId AudioModule::play_clip(std::string_view name, float volume) {
    VoiceParams p;
    p.gain = volume;
    auto c = mixer_->clip(name);
    const VoiceId id = mixer_->play(c, p);
    // Listeners hear of a clip only when it was found and a voice was given.
    if (id && c) clip_started.raise(c->name);
    return id;
}

AudioModule* audio() {
    auto* e = Engine::current_or_null();
    return e ? e->module<AudioModule>() : nullptr;
}

}  // namespace engine::audio
