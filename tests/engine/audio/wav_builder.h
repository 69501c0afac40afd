/*
 * Assembles WAV bytes in memory: small little-endian writers feed a format chunk and general
 * chunks, which are then joined into a RIFF container that can be saved to disk. The builders
 * return plain vectors, so a test can alter, drop or reorder one piece before joining the rest. A
 * size is written when a piece is wrapped, so bytes changed or added afterwards leave the declared
 * size as it was.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Builds WAV files byte by byte, so tests can write good ones and break them
// in exactly one place.
namespace audio_test {

struct WavSpec {
    std::uint16_t tag = 1;  // 1 PCM, 3 float, 0xFFFE extensible
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    // Zero counts as given, so a test can write a block size of 0.
    std::int32_t block = -1;    // -1: channels * bits / 8
    std::uint16_t sub_tag = 1;  // for extensible
};

inline void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Copies exactly four characters, so a shorter id needs its padding spaces, as in "fmt ".
inline void put_id(std::vector<std::uint8_t>& b, const char* id) { b.insert(b.end(), id, id + 4); }

inline std::vector<std::uint8_t> fmt_chunk(const WavSpec& s) {
    std::vector<std::uint8_t> c;
    const bool ext = s.tag == 0xFFFE;
    put_id(c, "fmt ");
    put32(c, ext ? 40 : 16);
    put16(c, s.tag);
    put16(c, s.channels);
    put32(c, s.rate);
    // The byte rate uses this value too, so an overridden block changes both fields. Mono 16-bit
    // gives 1 * 16 / 8 = 2, and 16000 bytes per second at 8000 Hz.
    const std::uint16_t block = s.block >= 0 ? std::uint16_t(s.block) : std::uint16_t(s.channels * s.bits / 8);
    put32(c, s.rate * block);
    put16(c, block);
    put16(c, s.bits);
    if (ext) {
        // Counts what follows this field: 2 + 4 + 2 + 14 = 22. With the field itself and the basic
        // 16 bytes that makes 40.
        put16(c, 22);  // extension size
        put16(c, s.bits);
        put32(c, 0);  // channel mask
        put16(c, s.sub_tag);
        const std::uint8_t guid_rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        c.insert(c.end(), guid_rest, guid_rest + 14);
    }
    return c;
}

inline std::vector<std::uint8_t> chunk(const char* id, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> c;
    put_id(c, id);
    put32(c, std::uint32_t(payload.size()));
    c.insert(c.end(), payload.begin(), payload.end());
    // Keeps the next chunk on an even offset and is not part of the declared size: a 3-byte
    // payload declares 3 but takes 12 bytes with its header.
    if (payload.size() % 2) c.push_back(0);
    return c;
}

inline std::vector<std::uint8_t> riff(const std::vector<std::vector<std::uint8_t>>& chunks) {
    std::vector<std::uint8_t> body;
    put_id(body, "WAVE");
    for (auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    std::vector<std::uint8_t> f;
    put_id(f, "RIFF");
    // Leaves out the 8 bytes of "RIFF" and this field, so it is the file length minus 8.
    put32(f, std::uint32_t(body.size()));
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

inline std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> d;
    for (auto s : samples) put16(d, std::uint16_t(s));
    return d;
}

// A mono 16-bit file of `frames` frames at `rate`.
inline std::vector<std::uint8_t> mono16(std::size_t frames, std::uint32_t rate = 8000) {
    WavSpec s;
    s.rate = rate;
    std::vector<std::int16_t> samples(frames);
    // A repeatable pattern within -10000..9999: frame 0 is -10000, frame 11 is 967, and frame 21
    // has wrapped round to -9063.
    for (std::size_t i = 0; i < frames; ++i) samples[i] = std::int16_t((i * 997) % 20000 - 10000);
    return riff({fmt_chunk(s), chunk("data", pcm16(samples))});
}

inline void write_file(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<std::uint8_t> read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace audio_test
