#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine::audio {

// A sound on a scene object. `clip` names a sound in content/sounds/.
// Field changes (volume, pitch, loop) take effect on the playing sound within
// the frame; spatial sources follow the object's world position. The source
// falls silent when its object is deactivated or destroyed or the component
// is disabled. Without an AudioModule in the engine nothing plays.
class AudioSource : public Component {
public:
    static void describe(Describer& d);
    ~AudioSource() override;

    std::string clip;
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    bool spatial = false;
    bool play_on_awake = true;

    // Starts `clip` from its beginning (restarting it if it plays, lifting pause()).
    void play();
    // `clip` once, on top of whatever plays.
    void play_once();
    // Plays a clip once on top of whatever plays; the default is `clip`.
    void play_one_shot(std::string_view clip_name = {}, float volume_scale = 1.0f);
    void play_one_shot(const std::shared_ptr<const AudioClip>& c, float volume_scale = 1.0f);
    // Stops everything this source plays, one-shots included.
    void stop();
    // Holds everything this source plays where it is; unpause() goes on.
    void pause();
    void unpause();

    // Something of this source sounds or would sound: true under the global
    // pause, false after pause() or once a one-shot has run out.
    bool is_playing() const;
    bool is_paused() const { return paused_; }
    // Seconds into the main clip (0 when it does not play).
    double time() const;
    // The gain reaching the speakers for the main clip: volume x listener
    // volume, 0 while anything pauses it.
    float audible_gain() const;
    // The main clip's voice in the mixer (0 when it does not play).
    VoiceId voice() const { return main_; }

    void on_enable() override;
    void on_disable() override;
    void late_update() override;

private:
    void announce(const AudioClip& c);
    struct OneShot {
        VoiceId id;
        float scale;
    };
    std::shared_ptr<Mixer> mixer_for_play();
    VoiceParams params(float scale, bool looping) const;
    void release();

    std::weak_ptr<Mixer> mixer_;
    VoiceId main_ = 0;
    std::vector<OneShot> shots_;
    bool paused_ = false;
};

}  // namespace engine::audio
