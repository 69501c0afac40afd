// The Ogg Vorbis decoder is stb_vorbis, compiled into this one file.
#include <climits>
#include <cstdlib>

#include "engine/audio/clip.h"

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace engine::audio {

bool decode_ogg(std::span<const std::uint8_t> bytes, AudioClip& out, std::string& error) {
    if (bytes.size() < 4 || bytes.size() > std::size_t(INT_MAX)) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &pcm);
    struct Free {
        short* p;
        ~Free() { std::free(p); }
    } guard{pcm};
    if (frames < 0 || !pcm) {
        error = "not a valid Ogg Vorbis stream";
        return false;
    }
    if (channels < 1 || channels > 2) {
        error = "unsupported channel count " + std::to_string(channels);
        return false;
    }
    if (rate < 1000 || rate > 384000) {
        error = "unsupported sample rate " + std::to_string(rate);
        return false;
    }
    if (frames == 0) {
        error = "no samples";
        return false;
    }
    AudioClip clip;
    clip.sample_rate = rate;
    clip.channels = channels;
    clip.samples.assign(pcm, pcm + std::size_t(frames) * std::size_t(channels));
    clip.name = std::move(out.name);
    out = std::move(clip);
    return true;
}

}  // namespace engine::audio
