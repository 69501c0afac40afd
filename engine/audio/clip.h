#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

// Decoded PCM, interleaved 16-bit. Every clip the decoders accept has at
// least one frame, one or two channels and a positive sample rate.
struct AudioClip {
    std::string name;
    int sample_rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    double duration() const { return sample_rate > 0 ? double(frames()) / double(sample_rate) : 0.0; }
};

// Both return false and say why in `error` for anything truncated, malformed
// or unsupported; `out` is only written on success.
bool decode_wav(std::span<const std::uint8_t> bytes, AudioClip& out, std::string& error);
bool decode_ogg(std::span<const std::uint8_t> bytes, AudioClip& out, std::string& error);

}  // namespace engine::audio
