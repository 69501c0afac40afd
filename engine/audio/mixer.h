#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/backend.h"
#include "engine/audio/clip.h"

namespace engine::audio {

using VoiceId = std::uint64_t;  // 0 = none

// The engine-independent heart of the audio module: the clip cache, the
// playing voices with their play cursors, the global pause and the listener.
// Cursors advance by the frame time given to advance(), so every state is the
// same with or without a sound device.
class Mixer {
public:
    Mixer(std::unique_ptr<AudioBackend> backend, std::filesystem::path sounds_dir);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    bool silent() const { return backend_->silent(); }
    std::string device_name() const { return backend_->name(); }
    void set_sounds_dir(std::filesystem::path dir) { sounds_dir_ = std::move(dir); }
    const std::filesystem::path& sounds_dir() const { return sounds_dir_; }

    // ---- clips ---------------------------------------------------------------
    // <sounds_dir>/<name>.wav or .ogg, decoded once and cached. Null when it is
    // missing, unreadable or malformed; that is logged once per name.
    std::shared_ptr<const AudioClip> clip(std::string_view name);
    // Registers a clip made in memory under its name (replacing a cached one;
    // voices playing the old one stop).
    std::shared_ptr<const AudioClip> add_clip(AudioClip clip);

    // ---- voices --------------------------------------------------------------
    VoiceId play(std::shared_ptr<const AudioClip> clip, const VoiceParams& p);
    void update(VoiceId v, const VoiceParams& p);
    void stop(VoiceId v);
    void stop_all();
    // A voice's own pause (the global pause is separate and independent).
    void set_voice_paused(VoiceId v, bool paused);
    // Still there: started and not stopped or run out (paused ones included).
    bool exists(VoiceId v) const;
    bool voice_paused(VoiceId v) const;
    double cursor(VoiceId v) const;  // seconds into the clip, 0 for none
    // The voice's current (sanitised) parameters; null for none.
    const VoiceParams* params(VoiceId v) const;
    // What reaches the speakers: 0 while paused or stalled, else gain * listener.
    float audible_gain(VoiceId v) const;
    std::size_t voice_count() const { return voices_.size(); }

    // Moves every running cursor on by `seconds` of real time (times pitch);
    // one-shots that reach their end stop, loops wrap.
    void advance(double seconds);

    // ---- global ----------------------------------------------------------------
    void set_paused(bool paused);
    bool paused() const { return paused_; }
    // The app's hold (a full-screen ad over it): silences everything like the
    // pause, but is a layer of its own, so lifting it leaves the game's pause
    // as the game last set it.
    void set_app_hold(bool on);
    bool app_hold() const { return held_; }
    void set_listener_volume(float v);  // clamped to 0..1; NaN = 0
    float listener_volume() const { return listener_volume_; }
    void set_listener_pose(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
    const glm::vec3& listener_position() const { return listener_pos_; }
    const glm::vec3& listener_forward() const { return listener_fwd_; }

    static VoiceParams sanitised(VoiceParams p);
    // A valid resource name: relative, no "." or ".." parts, no backslashes.
    static bool valid_name(std::string_view name);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double cursor = 0;
        bool paused = false;
        std::uint32_t device = 0;
    };
    bool held(const Voice& v) const;
    void sync_pause(Voice& v);
    void push_listener();
    std::shared_ptr<const AudioClip> load(std::string_view name, std::string& error);

    std::unique_ptr<AudioBackend> backend_;
    std::filesystem::path sounds_dir_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::set<std::string, std::less<>> failed_;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 0;
    bool paused_ = false;
    bool held_ = false;
    float listener_volume_ = 1;
    glm::vec3 listener_pos_{0.0f};
    glm::vec3 listener_fwd_{0, 0, 1};
    glm::vec3 listener_up_{0, 1, 0};
};

}  // namespace engine::audio
