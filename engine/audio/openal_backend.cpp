/*
 * Plays the mixer's voices through OpenAL, with one source per voice and one buffer per clip.
 * start() uploads the clip if needed, takes a spare source or creates one, and returns an id of
 * its own, which later calls map back to the source. OpenAL calls act on the current context, so
 * methods call bind() before them. Stopped sources are kept for reuse until the backend is
 * destroyed.
 */
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/audio/backend.h"

namespace engine::audio {

namespace {

// The engine's axes are left-handed (+x right, +y up, +z forward); OpenAL's
// are right-handed. Mirroring z keeps left and right where the camera sees them.
void al_vec(ALenum what, ALuint source, const glm::vec3& v) { alSource3f(source, what, v.x, v.y, -v.z); }

// Owns the device and context it is given and closes both in its destructor.
class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, ALCcontext* context, std::string name)
        : device_(device), context_(context), name_(std::move(name)) {
        bind();
        // The distance model belongs to the current context, hence bind() first. With the
        // reference distance 5 and rolloff 1 set in start(), a source 10 units away plays at 5 /
        // (5 + (10 - 5)) = 0.5 of its gain, and one nearer than 5 is not boosted.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    }
    ~OpenAlBackend() override {
        bind();
        // Sources go before buffers, because OpenAL refuses to delete a buffer that is still
        // attached to a source.
        for (auto& [id, src] : voices_) {
            alSourceStop(src);
            alDeleteSources(1, &src);
        }
        if (!spare_.empty()) alDeleteSources(ALsizei(spare_.size()), spare_.data());
        for (auto& [clip, buf] : buffers_) alDeleteBuffers(1, &buf);
        // A context must not be current when it is destroyed, and it must be gone before its
        // device is closed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string name() const override { return "OpenAL: " + name_; }
    bool silent() const override { return false; }

    std::uint32_t start(const AudioClip& clip, const VoiceParams& p, double offset, bool paused) override {
        bind();
        ALuint buf = buffer_for(clip);
        if (!buf) return 0;
        ALuint src = 0;
        if (!spare_.empty()) {
            src = spare_.back();
            spare_.pop_back();
        } else {
            // Clears any earlier error, so the check below reports only on alGenSources.
            alGetError();
            alGenSources(1, &src);
            if (alGetError() != AL_NO_ERROR) return 0;  // out of device voices
        }
        alSourcei(src, AL_BUFFER, ALint(buf));
        alSourcef(src, AL_REFERENCE_DISTANCE, 5.0f);
        alSourcef(src, AL_MAX_DISTANCE, 300.0f);
        alSourcef(src, AL_ROLLOFF_FACTOR, 1.0f);
        apply(src, p);
        // Comes after the buffer is attached, because the offset refers to that buffer.
        alSourcef(src, AL_SEC_OFFSET, float(offset));
        if (!paused) alSourcePlay(src);
        // Voices get ids of their own because sources are reused: an old id then finds nothing
        // instead of the sound now on that source.
        std::uint32_t id = ++next_;
        voices_[id] = src;
        return id;
    }

    void update(std::uint32_t voice, const VoiceParams& p) override {
        if (auto src = find(voice)) {
            bind();
            apply(src, p);
        }
    }

    void set_paused(std::uint32_t voice, bool paused) override {
        auto src = find(voice);
        if (!src) return;
        bind();
        ALint state = 0;
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(src);
        if (!paused && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(src);
    }

    void stop(std::uint32_t voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        bind();
        alSourceStop(it->second);
        // Detaches the buffer, so an idle source does not prevent forget() from deleting it.
        alSourcei(it->second, AL_BUFFER, 0);
        spare_.push_back(it->second);
        voices_.erase(it);
    }

    void forget(const AudioClip& clip) override {
        auto it = buffers_.find(&clip);
        if (it == buffers_.end()) return;
        bind();
        alDeleteBuffers(1, &it->second);
        buffers_.erase(it);
    }

    void set_listener(float gain, const glm::vec3& pos, const glm::vec3& fwd, const glm::vec3& up) override {
        bind();
        alListenerf(AL_GAIN, gain);
        alListener3f(AL_POSITION, pos.x, pos.y, -pos.z);
        // OpenAL takes forward and up as one array, in that order; both have z mirrored like the
        // positions.
        const ALfloat orientation[6] = {fwd.x, fwd.y, -fwd.z, up.x, up.y, -up.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }

private:
    // Several engines (and so several contexts) may live in one process.
    void bind() {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }
    ALuint find(std::uint32_t voice) const {
        auto it = voices_.find(voice);
        return it == voices_.end() ? 0 : it->second;
    }
    // Uploads a clip on first use and shares the buffer between its voices. The key is the clip
    // object's address, not its name. Returns 0 on failure.
    ALuint buffer_for(const AudioClip& clip) {
        auto it = buffers_.find(&clip);
        if (it != buffers_.end()) return it->second;
        alGetError();
        ALuint buf = 0;
        alGenBuffers(1, &buf);
        if (alGetError() != AL_NO_ERROR) return 0;
        // The size is in bytes over both channels: one second of stereo at 44100 Hz is 88200
        // samples, or 176400 bytes.
        alBufferData(buf, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.samples.data(),
                     ALsizei(clip.samples.size() * sizeof(std::int16_t)), clip.sample_rate);
        if (alGetError() != AL_NO_ERROR) {
            // Nothing is cached on failure, so the next start of this clip tries the upload again.
            alDeleteBuffers(1, &buf);
            return 0;
        }
        buffers_[&clip] = buf;
        return buf;
    }
    static void apply(ALuint src, const VoiceParams& p) {
        alSourcef(src, AL_GAIN, p.gain);
        alSourcef(src, AL_PITCH, p.pitch);
        alSourcei(src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        if (p.spatial) {
            alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
            al_vec(AL_POSITION, src, p.position);
        } else {
            // Position zero relative to the listener means no distance loss. Both branches set the
            // relative flag, since a source may be reused or switch between the modes while it
            // plays.
            alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(src, AL_POSITION, 0, 0, 0);
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::string name_;
    std::uint32_t next_ = 0;
    std::unordered_map<std::uint32_t, ALuint> voices_;
    std::vector<ALuint> spare_;
    std::unordered_map<const AudioClip*, ALuint> buffers_;
};

}  // namespace

std::unique_ptr<AudioBackend> make_openal_backend(std::string& why) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        why = "no sound device";
        return nullptr;
    }
    const ALCchar* device_label = alcGetString(device, ALC_DEVICE_SPECIFIER);
    // Copied into a string so that the name can still be used in the message after the device is
    // closed.
    std::string name = device_label ? device_label : "default device";
    // OpenAL Soft falls back to a "No Output" device that mixes into nothing;
    // the silent backend does the same without a mixing thread.
    if (name == "No Output") {
        alcCloseDevice(device);
        why = "no sound device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Creating the context and making it current can each fail; a context that exists is destroyed
    // before the device is closed.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        why = "cannot create an OpenAL context on " + name;
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context, std::move(name));
}

}  // namespace engine::audio
