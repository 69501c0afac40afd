// The Ogg Vorbis decoder is stb_vorbis, compiled into this one file.
#include <alloca.h>
#include <assert.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/audio/clip.h"

namespace {

// On a damaged header stb_vorbis gives up half-way and frees every table it
// may have started, including slots it never filled, and forgets some it did
// fill. So its memory goes through here: zeroed, so unfilled slots are null;
// absurd sizes (a corrupt length field) refused, which it reports as out of
// memory; and every block tracked, so what it forgets is freed after close.
constexpr std::size_t kMaxAllocation = std::size_t(64) << 20;
thread_local std::unordered_set<void*>* t_live = nullptr;

void* vorbis_malloc(std::size_t n) {
    void* p = n == 0 || n > kMaxAllocation ? nullptr : calloc(1, n);
    if (p && t_live) t_live->insert(p);
    return p;
}
void* vorbis_realloc(void* p, std::size_t n) {
    void* q = n > kMaxAllocation ? nullptr : realloc(p, n);
    if (q && t_live) {
        t_live->erase(p);
        t_live->insert(q);
    }
    return q;
}
void vorbis_free(void* p) {
    if (p && t_live) t_live->erase(p);
    free(p);
}

// Collects what one decode allocates; frees the leftovers when it ends.
struct Allocations {
    std::unordered_set<void*> live;
    Allocations() { t_live = &live; }
    ~Allocations() {
        t_live = nullptr;
        for (void* p : live) free(p);
    }
    Allocations(const Allocations&) = delete;
    Allocations& operator=(const Allocations&) = delete;
};

}  // namespace

#define malloc(n) vorbis_malloc(n)
#define realloc(p, n) vorbis_realloc(p, n)
#define free(p) vorbis_free(p)
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>
#undef malloc
#undef realloc
#undef free

namespace engine::audio {

namespace {

// Longer streams are refused (ten minutes at 48 kHz).
constexpr std::size_t kMaxFrames = std::size_t(48000) * 600;

struct Closer {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// stb_vorbis trusts the comment header's counts: a corrupt count makes it
// allocate without limit and, when that fails, walk a list that is not
// there. So the header is checked here first: the first two packets are
// pulled out of the Ogg pages and every length in the second must fit.
std::string check_comment_header(std::span<const std::uint8_t> d) {
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint8_t> current;
    std::size_t pos = 0;
    while (packets.size() < 2) {
        if (pos + 27 > d.size()) return "truncated Ogg headers";
        if (std::memcmp(d.data() + pos, "OggS", 4) != 0) return "not a valid Ogg Vorbis stream";
        const std::size_t segments = d[pos + 26];
        std::size_t body = pos + 27 + segments;
        if (body > d.size()) return "truncated Ogg page";
        for (std::size_t i = 0; i < segments && packets.size() < 2; ++i) {
            const std::size_t len = d[pos + 27 + i];
            if (body + len > d.size()) return "truncated Ogg page";
            current.insert(current.end(), d.begin() + std::ptrdiff_t(body), d.begin() + std::ptrdiff_t(body + len));
            body += len;
            if (len < 255) packets.push_back(std::move(current)), current.clear();
        }
        pos = body;
    }
    const auto& c = packets[1];
    if (c.size() < 7 + 4 + 4 || c[0] != 3 || std::memcmp(c.data() + 1, "vorbis", 6) != 0)
        return "missing Vorbis comment header";
    std::size_t at = 7;
    auto field = [&](std::size_t& out) {
        if (at + 4 > c.size()) return false;
        out = le32(c.data() + at);
        at += 4;
        return true;
    };
    std::size_t vendor = 0, count = 0, len = 0;
    if (!field(vendor) || vendor > c.size() - at) return "corrupt Vorbis comment header";
    at += vendor;
    if (!field(count) || count > (c.size() - at) / 4) return "corrupt Vorbis comment header";
    for (std::size_t i = 0; i < count; ++i) {
        if (!field(len) || len > c.size() - at) return "corrupt Vorbis comment header";
        at += len;
    }
    return {};
}

}  // namespace

bool decode_ogg(std::span<const std::uint8_t> bytes, AudioClip& out, std::string& error) {
    if (bytes.size() < 4 || bytes.size() > std::size_t(INT_MAX) || std::memcmp(bytes.data(), "OggS", 4) != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    if (auto bad = check_comment_header(bytes); !bad.empty()) {
        error = bad;
        return false;
    }
    Allocations allocations;  // outlives the decoder below
    int code = VORBIS__no_error;
    std::unique_ptr<stb_vorbis, Closer> v(stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &code, nullptr));
    if (!v) {
        error =
            code == VORBIS_outofmem ? "Ogg Vorbis headers ask for too much memory" : "not a valid Ogg Vorbis stream";
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v.get());
    if (info.channels < 1 || info.channels > 2) {
        error = "unsupported channel count " + std::to_string(info.channels);
        return false;
    }
    if (info.sample_rate < 1000 || info.sample_rate > 384000) {
        error = "unsupported sample rate " + std::to_string(info.sample_rate);
        return false;
    }
    std::vector<std::int16_t> pcm;
    const int channels = info.channels;
    for (;;) {
        // Floats, converted here: stb's own fast conversion overflows on wild values.
        float** frame = nullptr;
        const int n = stb_vorbis_get_frame_float(v.get(), nullptr, &frame);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i)
            for (int ch = 0; ch < channels; ++ch) {
                const float x = frame[ch][i];
                pcm.push_back(std::isfinite(x) ? std::int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f)) : 0);
            }
        if (pcm.size() / std::size_t(channels) > kMaxFrames) {
            error = "stream longer than ten minutes";
            return false;
        }
    }
    if (pcm.empty()) {
        error = "no samples";
        return false;
    }
    AudioClip clip;
    clip.sample_rate = int(info.sample_rate);
    clip.channels = channels;
    clip.samples = std::move(pcm);
    clip.name = std::move(out.name);
    out = std::move(clip);
    return true;
}

}  // namespace engine::audio
