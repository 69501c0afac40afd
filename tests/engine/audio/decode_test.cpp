/*
 * Feeds WAV files built in memory, and one Ogg file from disk, to the two decoders and checks
 * either the decoded sound or the reason for refusal. The tables hold one file per row, and the
 * row's label shows which one failed. A refused WAV must leave the clip as it was. Later tests cut
 * files short and overwrite bytes at random, where the outcome may vary but a decoded clip must
 * still have a sensible size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/audio/clip.h"
#include "tests/engine/audio/wav_builder.h"

using namespace audio_test;
using engine::audio::AudioClip;
using engine::audio::decode_ogg;
using engine::audio::decode_wav;

namespace {

// Takes ints so that character literals, 0xFF and plain numbers can share one list; each is cut to
// its low 8 bits.
std::vector<std::uint8_t> raw(std::initializer_list<int> bytes) {
    std::vector<std::uint8_t> v;
    for (int b : bytes) v.push_back(std::uint8_t(b));
    return v;
}

struct GoodCase {
    const char* what;
    std::vector<std::uint8_t> file;
    int channels;
    int rate;
    std::vector<std::int16_t> samples;
};

}  // namespace

TEST(WavDecode, AcceptsTheCommonSampleFormats) {
    WavSpec pcm8;
    pcm8.bits = 8;
    WavSpec stereo;
    stereo.channels = 2;
    stereo.rate = 44100;
    WavSpec pcm24;
    pcm24.bits = 24;
    WavSpec pcm32;
    pcm32.bits = 32;
    WavSpec flt;
    flt.tag = 3;
    flt.bits = 32;
    WavSpec ext;
    // 0xFFFE marks the extensible format, where the real sample format stands in a sub-format
    // field. The row that uses it expects plain 16-bit PCM.
    ext.tag = 0xFFFE;
    auto f32 = [](std::initializer_list<float> vals) {
        std::vector<std::uint8_t> d;
        for (float v : vals) {
            std::uint32_t u;
            std::memcpy(&u, &v, 4);
            put32(d, u);
        }
        return d;
    };
    // The expected values pin down the conversions. An 8-bit byte is centred on 128 and scaled by
    // 256, so 255 gives 127 * 256 = 32512. The 24-bit bytes AA 34 12 are little-endian 0x1234AA,
    // whose top 16 bits are 0x1234. Floats are clamped to -1..1 and scaled by 32767 with rounding:
    // 0.5 gives 16383.5, stored as 16384, and -2 gives -32767. The partial frame has 6 bytes
    // against 4 per stereo frame, so 2 are dropped.
    const std::vector<GoodCase> cases = {
        {"8-bit unsigned", riff({fmt_chunk(pcm8), chunk("data", raw({0, 128, 255}))}), 1, 8000, {-32768, 0, 32512}},
        {"16-bit stereo",
         riff({fmt_chunk(stereo), chunk("data", pcm16({1, -2, 300, -400}))}),
         2,
         44100,
         {1, -2, 300, -400}},
        {"24-bit keeps the top 16 bits",
         riff({fmt_chunk(pcm24), chunk("data", raw({0xAA, 0x34, 0x12, 0x00, 0x00, 0x80}))}),
         1,
         8000,
         {0x1234, -32768}},
        {"32-bit integer", riff({fmt_chunk(pcm32), chunk("data", raw({0xFF, 0xFF, 0xFF, 0x7F}))}), 1, 8000, {32767}},
        {"float, clamped, NaN silenced",
         riff({fmt_chunk(flt), chunk("data", f32({0.5f, -2.0f, NAN}))}),
         1,
         8000,
         {16384, -32767, 0}},
        {"extensible PCM", riff({fmt_chunk(ext), chunk("data", pcm16({7, 8}))}), 1, 8000, {7, 8}},
        {"unknown chunks skipped, odd sizes padded",
         riff(
             {chunk("LIST", raw({1, 2, 3})), fmt_chunk(WavSpec{}), chunk("junk", raw({9})), chunk("data", pcm16({5}))}),
         1,
         8000,
         {5}},
        {"data before fmt", riff({chunk("data", pcm16({3, 4})), fmt_chunk(WavSpec{})}), 1, 8000, {3, 4}},
        {"a partial last frame is dropped",
         riff({fmt_chunk(stereo), chunk("data", raw({1, 0, 2, 0, 3, 0}))}),
         2,
         44100,
         {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioClip clip;
        clip.name = "kept";
        std::string error;
        ASSERT_TRUE(decode_wav(c.file, clip, error)) << error;
        EXPECT_EQ(clip.channels, c.channels);
        EXPECT_EQ(clip.sample_rate, c.rate);
        EXPECT_EQ(clip.samples, c.samples);
        EXPECT_EQ(clip.name, "kept");
    }
}

TEST(WavDecode, RejectsBrokenFilesWithAReason) {
    auto good = mono16(4);
    // Starts from a valid format and changes only what the row is about, so the reported reason
    // must come from that edit.
    auto with_fmt = [](auto edit) {
        WavSpec s;
        edit(s);
        return riff({fmt_chunk(s), chunk("data", pcm16({1, 2}))});
    };
    auto lying_data = riff({fmt_chunk(WavSpec{})});
    put_id(lying_data, "data");
    put32(lying_data, 1000);  // claims 1000 bytes, has 4
    put32(lying_data, 0);
    auto huge_chunk = riff({fmt_chunk(WavSpec{})});
    put_id(huge_chunk, "LIST");
    // Added to an offset in 32 bits this size wraps round, for example 8 + 0xFFFFFFFF = 7, and
    // would slip past a check on the end position. The decoder has to compare it without that
    // overflow.
    put32(huge_chunk, 0xFFFFFFFFu);
    auto short_fmt = riff({chunk("fmt ", raw({1, 0, 1, 0})), chunk("data", pcm16({1}))});

    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
        const char* reason;
    } cases[] = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"not RIFF", raw({'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}), "not a RIFF/WAVE"},
        {"RIFF but not WAVE", raw({'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}), "not a RIFF/WAVE"},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 12), "no fmt"},
        {"data chunk longer than the file", lying_data, "truncated 'data'"},
        {"chunk size near 4 GiB", huge_chunk, "truncated 'LIST'"},
        {"no fmt", riff({chunk("data", pcm16({1}))}), "no fmt"},
        {"no data", riff({fmt_chunk(WavSpec{})}), "no data"},
        {"empty data", riff({fmt_chunk(WavSpec{}), chunk("data", {})}), "no samples"},
        {"fmt too short", short_fmt, "fmt chunk too short"},
        {"zero channels", with_fmt([](WavSpec& s) { s.channels = 0; }), "channel count 0"},
        {"six channels", with_fmt([](WavSpec& s) { s.channels = 6; }), "channel count 6"},
        {"rate 0", with_fmt([](WavSpec& s) { s.rate = 0; }), "sample rate 0"},
        {"12-bit", with_fmt([](WavSpec& s) { s.bits = 12; }), "sample size 12"},
        {"64-bit float", with_fmt([](WavSpec& s) { s.tag = 3, s.bits = 64; }), "sample size 64"},
        {"ADPCM", with_fmt([](WavSpec& s) { s.tag = 2; }), "sample format 2"},
        {"extensible ADPCM", with_fmt([](WavSpec& s) { s.tag = 0xFFFE, s.sub_tag = 2; }), "sample format 2"},
        {"block alignment lies", with_fmt([](WavSpec& s) { s.block = 7; }), "block alignment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioClip clip;
        // A marker sample: if it is still there after the refusal, nothing was written to the clip
        // too early.
        clip.samples = {42};
        std::string error;
        EXPECT_FALSE(decode_wav(c.file, clip, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(clip.samples, std::vector<std::int16_t>{42}) << "untouched on failure";
    }
}

TEST(WavDecode, EveryTruncationAndRandomDamageIsHandled) {
    const auto good = mono16(64);
    // Stops before the full length, so each prefix is broken. A cut inside the samples is refused
    // too, rather than giving a shorter clip.
    for (std::size_t n = 0; n < good.size(); ++n) {
        AudioClip clip;
        std::string error;
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
        EXPECT_FALSE(decode_wav(cut, clip, error)) << "prefix of " << n << " bytes";
    }
    // Flipped bytes may or may not leave a valid file; they must never read
    // out of bounds (the sanitizer build checks) or yield an empty clip.
    std::mt19937 rng(1234);
    // The fixed seed repeats the same damage on each run, and each round starts from the good file
    // so that damage does not pile up.
    for (int round = 0; round < 2000; ++round) {
        auto bad = good;
        for (int k = 0; k < 3; ++k) bad[rng() % bad.size()] = std::uint8_t(rng());
        AudioClip clip;
        std::string error;
        if (decode_wav(bad, clip, error)) {
            EXPECT_GT(clip.frames(), 0u);
            EXPECT_LE(clip.samples.size() * 2, bad.size());
        }
    }
}

TEST(OggDecode, DecodesAVorbisTone) {
    // tone_440hz.ogg: 0.25 s of a 440 Hz sine at 22050 Hz, made with
    // `sox -n -r 22050 -c 1 tone_440hz.ogg synth 0.25 sine 440 vol 0.5`.
    auto bytes = read_file(std::filesystem::path(VELMORA_SOURCE_DIR) / "tests/engine/audio/data/tone_440hz.ogg");
    // Later steps take a random number modulo the file size, so an empty file must end the test
    // here.
    ASSERT_FALSE(bytes.empty());
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(decode_ogg(bytes, clip, error)) << error;
    EXPECT_EQ(clip.channels, 1);
    EXPECT_EQ(clip.sample_rate, 22050);
    EXPECT_NEAR(clip.duration(), 0.25, 0.01);
    // A sine crosses zero twice a cycle, so 2 * 440 * 0.25 = 220 sign changes are expected. Lost
    // or repeated stretches of sound would move the count out of the margin of 6.
    int crossings = 0;
    for (std::size_t i = 1; i < clip.samples.size(); ++i)
        if ((clip.samples[i - 1] < 0) != (clip.samples[i] < 0)) ++crossings;
    EXPECT_NEAR(crossings, 2 * 440 * 0.25, 6) << "still a 440 Hz tone";

    // Damage: truncated streams and garbage are refused or decode to fewer
    // samples, never crash.
    for (std::size_t n : {std::size_t(0), std::size_t(3), std::size_t(60), bytes.size() / 2}) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
        AudioClip c;
        if (decode_ogg(cut, c, error)) {
            EXPECT_LT(c.frames(), clip.frames());
        }
    }
    std::vector<std::uint8_t> garbage(4096);
    std::mt19937 rng(9);
    for (auto& b : garbage) b = std::uint8_t(rng());
    AudioClip c;
    EXPECT_FALSE(decode_ogg(garbage, c, error));
    EXPECT_FALSE(decode_ogg(mono16(100), c, error)) << "a WAV is not an Ogg stream";

    // Random damage anywhere in the stream: refused or decoded, never a crash
    // (the sanitizer build checks the memory side).
    for (int round = 0; round < 300; ++round) {
        auto bad = bytes;
        for (int k = 0; k < 4; ++k) bad[rng() % bad.size()] = std::uint8_t(rng());
        AudioClip d;
        if (decode_ogg(bad, d, error)) {
            EXPECT_GT(d.frames(), 0u);
        }
    }
}

TEST(OggDecode, RefusesACommentHeaderWhoseCountsDoNotFit) {
    auto bytes = read_file(std::filesystem::path(VELMORA_SOURCE_DIR) / "tests/engine/audio/data/tone_440hz.ogg");
    // The Vorbis comment header starts with packet type 3 and the word vorbis. After it come a
    // 32-bit little-endian vendor length, the vendor text and a 32-bit comment count.
    const std::uint8_t tag[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(tag), std::end(tag));
    ASSERT_NE(at, bytes.end());
    const std::size_t vendor_at = std::size_t(at - bytes.begin()) + 7;
    // Reads only the low two bytes of the length, which is enough for a vendor text under 64 KiB.
    // The comment count lies behind the 4 length bytes and that text.
    const std::uint32_t vendor = bytes[vendor_at] | (bytes[vendor_at + 1] << 8);
    const struct {
        const char* what;
        std::size_t offset;
    } cases[] = {{"vendor length", vendor_at}, {"comment count", vendor_at + 4 + vendor}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bad = bytes;
        // Together with the next line this writes FF FF FF 7F, little-endian 0x7FFFFFFF: the
        // largest signed 32-bit value, far more than the file can hold.
        bad[c.offset] = bad[c.offset + 1] = bad[c.offset + 2] = 0xFF;
        bad[c.offset + 3] = 0x7F;
        AudioClip clip;
        std::string error;
        EXPECT_FALSE(decode_ogg(bad, clip, error));
        EXPECT_EQ(error, "corrupt Vorbis comment header");
    }
}
