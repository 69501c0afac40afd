#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/mixer.h"
#include "engine/core/event.h"
#include "engine/core/module.h"

namespace engine::audio {

// Sound for one Engine. It opens the system's default OpenAL device; with
// none (CI, containers) or when told to be silent (headless runs, tests, or
// VELMORA_AUDIO=silent) it uses the silent device, which keeps exactly the
// same state: what plays, the play cursors, the pause and the volume.
class AudioModule : public EngineModule {
public:
    explicit AudioModule(bool force_silent = false);
    ~AudioModule() override;

    void attach(Engine& engine) override;
    void begin_frame(float unscaled_delta) override;
    void shutdown() override;

    bool silent() const { return mixer_->silent(); }
    std::string device_name() const { return mixer_->device_name(); }

    // The global listener: volume 0..1 scales everything heard; the pause
    // holds every sound where it is (sources keep counting as playing).
    void set_listener_volume(float volume) { mixer_->set_listener_volume(volume); }
    float listener_volume() const { return mixer_->listener_volume(); }
    void set_paused(bool paused) { mixer_->set_paused(paused); }
    bool paused() const { return mixer_->paused(); }
    // The app's hold, independent of the game's pause (Mixer::set_app_hold).
    void set_app_hold(bool on) { mixer_->set_app_hold(on); }
    bool app_hold() const { return mixer_->app_hold(); }
    // Where the ears are: the renderer calls this with the active camera's pose.
    void set_listener_pose(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
        mixer_->set_listener_pose(position, forward, up);
    }

    // A clip by resource name from <content>/sounds/; null (logged once) when
    // it is missing or broken.
    std::shared_ptr<const AudioClip> clip(std::string_view name) { return mixer_->clip(name); }
    std::shared_ptr<const AudioClip> add_clip(AudioClip clip) { return mixer_->add_clip(std::move(clip)); }
    // A non-positional sound nobody owns (UI clicks); it plays to its end.
    VoiceId play_clip(std::string_view name, float volume = 1.0f);

    Mixer& mixer() { return *mixer_; }

    // Every clip a source or play_clip() starts, by name (captions listen).
    Event<const std::string&> clip_started;
    const Mixer& mixer() const { return *mixer_; }
    // For sources, which must outlive neither the module nor its device.
    std::weak_ptr<Mixer> shared_mixer() const { return mixer_; }

private:
    std::shared_ptr<Mixer> mixer_;
};

// The current engine's audio module, or null when there is no engine or it
// runs without sound.
AudioModule* audio();

}  // namespace engine::audio
