/*
 * Turns a RIFF/WAVE byte buffer into an AudioClip of interleaved 16-bit samples. decode_wav walks
 * the chunks, has check_format validate the first fmt chunk and remembers where the first data
 * chunk lies. Conversion through to16 waits until the walk is over, so those two chunks may come
 * in either order. On failure it returns false with a message in error and leaves out untouched.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/audio/clip.h"

namespace engine::audio {

namespace {

// Assembled byte by byte as little-endian, so p needs no alignment.
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int bits = 0;
    std::size_t block = 0;
};

std::int16_t to16(const std::uint8_t* p, const Format& f) {
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned around 128: byte 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            return std::int16_t((int(p[0]) - 128) * 256);
        case 16:
            return std::int16_t(u16(p));
        case 24:
            // Keeps the upper two of three little-endian bytes; the lowest is dropped, not
            // rounded.
            return std::int16_t(u16(p + 1));
        case 32:
            if (f.tag == kFloat) {
                float v;
                std::memcpy(&v, p, 4);
                if (!std::isfinite(v)) return 0;
                // Clamping first keeps the product within 16 bits: 2.0 gives 32767 and -1.0 gives
                // -32767.
                return std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
            }
            return std::int16_t(u16(p + 2));
    }
    return 0;
}

std::string check_format(const std::uint8_t* p, std::uint32_t size, Format& f) {
    if (size < 16) return "fmt chunk too short";
    f.tag = u16(p);
    f.channels = u16(p + 2);
    f.rate = u32(p + 4);
    f.block = u16(p + 12);
    f.bits = u16(p + 14);
    if (f.tag == kExtensible) {
        if (size < 40) return "extensible fmt chunk too short";
        f.tag = u16(p + 24);  // first two bytes of the sub-format GUID
    }
    if (f.tag != kPcm && f.tag != kFloat) return "unsupported sample format " + std::to_string(f.tag);
    if (f.channels < 1 || f.channels > 2) return "unsupported channel count " + std::to_string(f.channels);
    if (f.rate < 1000 || f.rate > 384000) return "unsupported sample rate " + std::to_string(f.rate);
    bool bits_ok = f.tag == kFloat ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    if (!bits_ok) return "unsupported sample size " + std::to_string(f.bits) + " bits";
    // decode_wav divides by block but steps by bits / 8; this equality makes the two agree and
    // keeps block above zero. Stereo 16-bit must give 4.
    if (f.block != std::size_t(f.channels) * std::size_t(f.bits / 8)) return "inconsistent block alignment";
    return {};
}

}  // namespace

bool decode_wav(std::span<const std::uint8_t> bytes, AudioClip& out, std::string& error) {
    const std::uint8_t* d = bytes.data();
    const std::size_t n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    std::optional<Format> fmt;
    const std::uint8_t* data = nullptr;
    std::size_t data_size = 0;
    std::size_t pos = 12;
    while (pos + 8 <= n) {
        const std::uint8_t* id = d + pos;
        const std::uint32_t size = u32(d + pos + 4);
        pos += 8;
        // pos is at most n here, so the subtraction cannot wrap. Past this check the whole chunk
        // body is readable.
        if (size > n - pos) {
            error = "truncated '" + std::string(reinterpret_cast<const char*>(id), 4) + "' chunk";
            return false;
        }
        if (std::memcmp(id, "fmt ", 4) == 0 && !fmt) {
            Format f;
            auto err = check_format(d + pos, size, f);
            if (!err.empty()) {
                error = err;
                return false;
            }
            fmt = f;
        } else if (std::memcmp(id, "data", 4) == 0 && !data) {
            data = d + pos;
            data_size = size;
        }
        // A 5-byte chunk advances pos by 6. If the last pad byte is absent, pos lands one past n
        // and the loop simply ends.
        pos += size + (size & 1u);  // chunks are word aligned
    }
    if (!fmt) {
        error = "no fmt chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    // With 4-byte blocks, 10 data bytes give 2 frames.
    const std::size_t frames = data_size / fmt->block;  // a partial last frame is dropped
    if (frames == 0) {
        error = "no samples";
        return false;
    }
    const std::size_t bytes_per_sample = std::size_t(fmt->bits / 8);
    AudioClip clip;
    clip.sample_rate = int(fmt->rate);
    clip.channels = fmt->channels;
    clip.samples.resize(frames * std::size_t(fmt->channels));
    for (std::size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = to16(data + i * bytes_per_sample, *fmt);
    // out is replaced whole below, so its name has to be carried over first.
    clip.name = std::move(out.name);
    out = std::move(clip);
    return true;
}

}  // namespace engine::audio
