// Fonts and images as they might arrive damaged: truncated, with offsets
// pointing outside the file, or with sizes that would exhaust memory. Each is
// refused by name before the decoder sees it; the real content still loads.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/file_read.h"
#include "engine/render/font.h"
#include "engine/render/font_check.h"
#include "engine/render/image.h"

namespace fs = std::filesystem;
using engine::render::check_truetype;

namespace {

const fs::path kContent = fs::path(VELMORA_SOURCE_DIR) / "content";

// A failed read is recorded but does not stop the test: the caller still gets whatever landed in
// the vector. Tests that go on to use fixed offsets therefore need a size check of their own.
std::vector<std::uint8_t> read(const fs::path& p) {
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(engine::read_file_capped(p, engine::file_caps::kMedia, bytes), "") << p;
    return bytes;
}

// Fonts and PNGs both store numbers high byte first, so the put and get helpers serve either
// format. Nothing is resized or bounds-checked: `at` and the bytes after it must already exist.
void put16(std::vector<std::uint8_t>& d, std::size_t at, std::uint16_t v) {
    d[at] = std::uint8_t(v >> 8);
    d[at + 1] = std::uint8_t(v);
}
// The shift runs 24, 16, 8, 0, so 100000 (0x000186A0) is written as 00 01 86 A0.
void put32(std::vector<std::uint8_t>& d, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + std::size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
}
// The bytes are widened to unsigned before shifting; as plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t get32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) | (std::uint32_t(d[at + 2]) << 8) |
           d[at + 3];
}
// The directory record of a table, so a test can damage exactly that table.
std::size_t record_of(const std::vector<std::uint8_t>& d, const char* tag) {
    // The table count sits in bytes 4 and 5 of the 12-byte header. Records of 16 bytes follow,
    // each holding tag, checksum, offset and length, so record 2 starts at 12 + 2 * 16 = 44.
    const std::size_t n = std::size_t(d[4] << 8 | d[5]);
    for (std::size_t i = 0; i < n; ++i)
        if (std::memcmp(d.data() + 12 + i * 16, tag, 4) == 0) return 12 + i * 16;
    // This marks the test as failed without ending it; the 0 returned afterwards points at the
    // file header, not at a record.
    ADD_FAILURE() << "no table " << tag;
    return 0;
}
// The offset field lies 8 bytes into the record, after tag and checksum, and counts from the start
// of the file.
std::size_t table_of(const std::vector<std::uint8_t>& d, const char* tag) { return get32(d, record_of(d, tag) + 8); }

TEST(DamagedFonts, TheShippedAndBuiltInFontsPassAndBake) {
    for (const char* name : {"DejaVuSans", "DejaVuSans-Bold"}) {
        const auto bytes = read(kContent / "fonts" / (std::string(name) + ".ttf"));
        EXPECT_EQ(check_truetype(bytes), "") << name;
        std::string err;
        auto f = engine::render::FontFile::load(kContent / "fonts" / (std::string(name) + ".ttf"), &err);
        ASSERT_NE(f, nullptr) << err;
        auto atlas = f->bake(16);
        ASSERT_TRUE(atlas);
        EXPECT_NE(atlas->glyph('A'), nullptr);
    }
    // What every damaged or missing font falls back to, whatever is on disk.
    auto builtin = engine::render::FontFile::builtin();
    ASSERT_NE(builtin, nullptr);
    auto atlas = builtin->bake(24);
    ASSERT_TRUE(atlas);
    EXPECT_NE(atlas->glyph('A'), nullptr);
}

TEST(DamagedFonts, EachKindOfDamageIsRefusedWithAReason) {
    const auto good = read(kContent / "fonts" / "DejaVuSans.ttf");
    // The damage below writes at offsets taken from the font itself, so a failed or short read
    // must stop here.
    ASSERT_GT(good.size(), 100000u);
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        // Matched as a substring, so the rest of the message may change freely.
        const char* says;
    };
    const Case cases[] = {
        {"empty", [](auto& d) { d.clear(); }, "too short"},
        {"only the header", [](auto& d) { d.resize(12); }, "table directory runs past the end"},
        {"cut in the directory", [](auto& d) { d.resize(100); }, "table directory runs past the end"},
        {"cut in half", [](auto& d) { d.resize(d.size() / 2); }, "lies outside the file"},
        {"not a font", [](auto& d) { put32(d, 0, 0x12345678); }, "not a TrueType font"},
        {"table far outside", [](auto& d) { put32(d, record_of(d, "glyf") + 8, 0xFFFFFF00u); }, "lies outside"},
        {"table count huge", [](auto& d) { put16(d, 4, 0xFFFF); }, "table directory runs past the end"},
        {"zero line height", [](auto& d) { put32(d, table_of(d, "hhea") + 4, 0); }, "line height"},
        {"metrics past the glyphs", [](auto& d) { put16(d, table_of(d, "hhea") + 34, 0xFFFF); }, "horizontal metrics"},
        {"one glyph only",
         [](auto& d) {
             // Bytes 4 and 5 of `maxp` hold the glyph count. With a single glyph left, characters
             // still map to glyph numbers that no longer exist.
             put16(d, table_of(d, "maxp") + 4, 1);
             // The metrics count has to shrink too, or the font could be refused for having more
             // metrics than glyphs, as in the case above.
             put16(d, table_of(d, "hhea") + 34, 1);
         },
         "maps to glyph"},
        {"glyph past its table",
         [](auto& d) {
             // Entry n of `loca` is where glyph n starts and entry n + 1 where it ends, so entry
             // 37 is the end of glyph 36.
             const std::size_t loca = table_of(d, "loca");
             // The low byte of the format field in `head` tells whether `loca` entries take 4
             // bytes or 2, which decides where entry 37 lies.
             const bool long_offsets = d[table_of(d, "head") + 51] == 1;
             // Glyph 36 ('A' in this font) ends far beyond the glyph table.
             if (long_offsets)
                 put32(d, loca + 37 * 4, 0x7FFFFFFF);
             else
                 put16(d, loca + 37 * 2, 0xFFFF);
         },
         "glyph"},
        {"garbled character map", [](auto& d) { put16(d, table_of(d, "cmap") + 2, 0xFFFF); }, "'cmap'"},
    };
    for (const auto& c : cases) {
        // A fresh copy per case keeps one kind of damage from hiding another.
        auto bytes = good;
        c.damage(bytes);
        const std::string why = check_truetype(bytes);
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": \"" << why << "\"";
        std::string err;
        // The same bytes go through the loader as well, which must refuse them and put the name it
        // was given at the front of the reason.
        EXPECT_EQ(engine::render::FontFile::from_bytes(bytes, "Broken", &err), nullptr) << c.name;
        EXPECT_EQ(err.rfind("Broken: ", 0), 0u) << c.name << ": " << err;
    }
}

TEST(DamagedFonts, RandomDamageIsRefusedOrBakesSafely) {
    const auto good = read(kContent / "fonts" / "DejaVuSans.ttf");
    // The fixed seed makes each run try the same 40 damaged copies, so a failure can be repeated.
    std::mt19937 rng(20);
    int accepted = 0;
    for (int trial = 0; trial < 40; ++trial) {
        auto bytes = good;
        // Damage concentrated where the decoder looks first: the directory and the small tables.
        for (int i = 0; i < 8; ++i) {
            // Odd trials hit only the first 2048 bytes, even ones the whole file.
            const std::size_t at = trial % 2 ? rng() % 2048 : rng() % bytes.size();
            bytes[at] = std::uint8_t(rng());
        }
        std::string err;
        auto f = engine::render::FontFile::from_bytes(bytes, "Damaged", &err);
        // Refusal is a valid outcome here; random bytes may also land where they do no harm.
        if (!f) continue;
        ++accepted;
        (void)f->bake(16);  // under the sanitizers any read outside the file fails here
    }
    // The count is information only and cannot fail the test.
    SUCCEED() << accepted << " damaged copies were still usable";
}

TEST(DamagedImages, BadPngsAreRefusedByNameAndGoodOnesDecode) {
    const fs::path sprite = kContent / "sprites" / "arrow_down.png";
    std::string err;
    auto img = engine::render::load_image(sprite, &err);
    ASSERT_TRUE(img) << err;
    EXPECT_GT(img->width, 0);

    const auto good = read(sprite);
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* says;
    };
    const Case cases[] = {
        {"empty", [](auto& d) { d.clear(); }, "not a PNG"},
        {"not a PNG", [](auto& d) { d[1] = 'J'; }, "not a PNG"},
        {"enormous",
         [](auto& d) {
             // Width and height are at bytes 16 and 20 of a PNG. The header's checksum is left
             // stale, yet the reason must still name the size: 100000 squared is ten billion
             // pixels.
             put32(d, 16, 100000);
             put32(d, 20, 100000);
         },
         "100000 x 100000"},
        {"zero wide", [](auto& d) { put32(d, 16, 0); }, "0 x"},
        {"truncated", [](auto& d) { d.resize(d.size() / 2); }, ""},
        {"header chunk renamed", [](auto& d) { d[12] = 'X'; }, "header chunk"},
        {"empty image data first",
         [](auto& d) {
             // A complete chunk with no payload: 4 bytes of length, the type, 4 bytes of checksum.
             const std::vector<std::uint8_t> empty = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0, 0, 0, 0};
             // The signature takes 8 bytes and the header chunk 25 (length 4, type 4, data 13,
             // checksum 4), so byte 33 is the first position after the header.
             d.insert(d.begin() + 33, empty.begin(), empty.end());
         },
         "empty image data"},
    };
    // The process id keeps test processes running side by side out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("velmora-png-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const auto& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        std::string why;
        EXPECT_FALSE(engine::render::decode_png(bytes, &why)) << c.name;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
        // The unnamed stream closes at the end of this statement, so the file is fully written
        // before it is loaded. Opening it also truncates what the previous case left.
        std::ofstream(dir / "bad.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        EXPECT_FALSE(engine::render::load_image(dir / "bad.png", &why)) << c.name;
        EXPECT_NE(why.find("bad.png"), std::string::npos) << why;
    }
    // This device never reaches an end of file, so it has to be refused for its kind rather than
    // read to the end.
    EXPECT_FALSE(engine::render::load_image("/dev/zero", &err));
    EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
    fs::remove_all(dir);
}

}  // namespace
