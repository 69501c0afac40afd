/*
 * Accepts every backend call without making sound, so the mixer runs as usual with no device.
 */
#include "engine/audio/backend.h"

namespace engine::audio {

namespace {

class SilentBackend final : public AudioBackend {
public:
    std::string name() const override { return "silent"; }
    bool silent() const override { return true; }
    // Returns 1, 2, 3 and so on, because 0 would mean that the device had no room for the voice.
    std::uint32_t start(const AudioClip&, const VoiceParams&, double, bool) override { return ++next_; }
    void update(std::uint32_t, const VoiceParams&) override {}
    void set_paused(std::uint32_t, bool) override {}
    void stop(std::uint32_t) override {}
    void forget(const AudioClip&) override {}
    void set_listener(float, const glm::vec3&, const glm::vec3&, const glm::vec3&) override {}

private:
    std::uint32_t next_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> make_silent_backend() { return std::make_unique<SilentBackend>(); }

}  // namespace engine::audio
