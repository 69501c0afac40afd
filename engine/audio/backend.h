#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/audio/clip.h"

namespace engine::audio {

// What one playing sound asks of the device. Values are already sanitised
// (gain 0..1, pitch > 0) by the mixer.
struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool spatial = false;
    glm::vec3 position{0.0f};  // world space, used when spatial
};

// The sound device behind the mixer. The mixer keeps the authoritative
// state (what plays, where its play cursor is); a backend only mirrors it
// to speakers, so the silent backend and a real one look the same from
// outside.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string name() const = 0;
    virtual bool silent() const = 0;
    // Starts a voice at `offset` seconds, held if `paused`. Returns 0 when the
    // device has no room for another voice; the sound then runs unheard.
    virtual std::uint32_t start(const AudioClip& clip, const VoiceParams& p, double offset, bool paused) = 0;
    virtual void update(std::uint32_t voice, const VoiceParams& p) = 0;
    virtual void set_paused(std::uint32_t voice, bool paused) = 0;
    virtual void stop(std::uint32_t voice) = 0;
    // The clip is going away: drop any device copy of it (no voice uses it).
    virtual void forget(const AudioClip& clip) = 0;
    virtual void set_listener(float gain, const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) = 0;
};

std::unique_ptr<AudioBackend> make_silent_backend();
// The system's default OpenAL device, or null (with `why` filled) when there
// is none or it cannot be opened.
std::unique_ptr<AudioBackend> make_openal_backend(std::string& why);

}  // namespace engine::audio
