/*
 * Decides whether a TrueType file can be handed to the decoder, returning an empty string or the
 * first reason against it. The steps build on each other: the table directory is bounded first,
 * then the header checks fix the glyph count and location format, then the character map queues
 * the glyphs it names, and finally their outlines are walked. Later steps dereference reads
 * without testing them because an earlier one proved the range, so the order must hold. A Checker
 * keeps state from its run and serves one font.
 */
#include "engine/render/font_check.h"

#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace engine::render {
namespace {

// Big-endian reads that refuse to leave the file.
struct Reader {
    std::span<const std::uint8_t> d;
    // Written as a subtraction so that a huge `n` cannot overflow a sum; the first test keeps the
    // subtraction from wrapping. In a 12-byte file, 4 bytes at 10 fail because only 2 remain.
    bool has(std::uint64_t at, std::uint64_t n) const { return at <= d.size() && n <= d.size() - at; }
    std::optional<std::uint16_t> u16(std::uint64_t at) const {
        if (!has(at, 2)) return std::nullopt;
        return std::uint16_t((d[at] << 8) | d[at + 1]);
    }
    std::optional<std::int16_t> i16(std::uint64_t at) const {
        auto v = u16(at);
        if (!v) return std::nullopt;
        // The same two bytes read as two's complement: 0xFF38 becomes -200.
        return std::int16_t(*v);
    }
    std::optional<std::uint32_t> u32(std::uint64_t at) const {
        if (!has(at, 4)) return std::nullopt;
        return (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) | (std::uint32_t(d[at + 2]) << 8) |
               std::uint32_t(d[at + 3]);
    }
};

// The offset counts from the start of the file. Only tables that lie wholly inside the file are
// stored.
struct Table {
    std::uint32_t offset = 0, length = 0;
};

// The outermost glyph is at depth 0, so this bounds the recursion of glyph().
constexpr int kMaxComponentDepth = 8;
// Composites can repeat components that are composites themselves, so a small file could otherwise
// grow exponentially with each level.
constexpr std::uint32_t kMaxGlyphPoints = 65536;  // after components are expanded

class Checker {
public:
    // Holds a view only; the bytes must outlive the Checker.
    explicit Checker(std::span<const std::uint8_t> font) : r_{font} {}

    std::string run() {
        // These 12 bytes are the fixed header, which is why the reads at 0 and 4 below need no
        // test of their own.
        if (r_.d.size() < 12) return "too short for a font";
        const std::uint32_t version = *r_.u32(0);
        if (version != 0x00010000u && version != 0x74727565u /* 'true' */)
            return version == 0x4F54544Fu ? "CFF outlines are not supported" : "not a TrueType font";
        const std::uint16_t tables = *r_.u16(4);
        if (tables == 0 || !r_.has(12, std::uint64_t(tables) * 16)) return "table directory runs past the end";
        for (std::uint16_t i = 0; i < tables; ++i) {
            // A directory record is 16 bytes: tag, checksum, offset and length, in that order.
            const std::uint64_t rec = 12 + std::uint64_t(i) * 16;
            const std::string tag(reinterpret_cast<const char*>(r_.d.data() + rec), 4);
            Table t{*r_.u32(rec + 8), *r_.u32(rec + 12)};
            if (!r_.has(t.offset, t.length)) return "table '" + tag + "' lies outside the file";
            tables_.emplace(tag, t);  // the first of a tag wins, as for the decoder
        }
        // table() looks tags up with at(), which throws on an absent one, so this must come before
        // header().
        for (const char* tag : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
            if (!tables_.count(tag)) return std::string("no '") + tag + "' table";
        if (auto err = header(); !err.empty()) return err;
        if (auto err = cmap(); !err.empty()) return err;
        glyphs_to_check_.push_back(0);  // drawn for anything missing
        // glyph() never adds to the queue, so iterating over it here is valid.
        for (std::uint32_t g : glyphs_to_check_)
            if (auto err = glyph(g, 0); !err.empty()) return err;
        return {};
    }

private:
    const Table& table(const char* tag) const { return tables_.at(tag); }

    std::string header() {
        const Table head = table("head"), maxp = table("maxp"), hhea = table("hhea"), hmtx = table("hmtx");
        // 54 bytes cover both fields read from 'head' below, at 18 and 50.
        if (head.length < 54) return "'head' table too short";
        const std::uint16_t units = *r_.u16(head.offset + 18);
        if (units < 16 || units > 16384) return "units per em " + std::to_string(units) + " out of range";
        loc_format_ = *r_.u16(head.offset + 50);
        if (loc_format_ > 1) return "unknown glyph location format";
        if (maxp.length < 6) return "'maxp' table too short";
        glyph_count_ = *r_.u16(maxp.offset + 4);
        if (glyph_count_ == 0) return "no glyphs";
        if (hhea.length < 36) return "'hhea' table too short";
        const int ascent = *r_.i16(hhea.offset + 4), descent = *r_.i16(hhea.offset + 6);
        // bake() and the text layout divide by ascent minus descent.
        if (ascent - descent <= 0) return "line height is not positive";
        const std::uint16_t metrics = *r_.u16(hhea.offset + 34);
        if (metrics == 0 || metrics > glyph_count_) return "bad horizontal metrics count";
        // The first `metrics` glyphs have 4-byte entries and the rest only a 2-byte bearing: 3
        // metrics for 5 glyphs need 12 + 4 = 16 bytes. The test above keeps the subtraction from
        // wrapping.
        if (std::uint64_t(hmtx.length) < 4ull * metrics + 2ull * (glyph_count_ - metrics))
            return "'hmtx' table too short";
        const Table loca = table("loca"), glyf = table("glyf");
        const std::uint64_t entry = loc_format_ == 0 ? 2 : 4;
        // There is one entry more than there are glyphs, because a glyph ends where the next
        // begins. 100 glyphs in the short format need 202 bytes.
        if (std::uint64_t(loca.length) < entry * (std::uint64_t(glyph_count_) + 1)) return "'loca' table too short";
        std::uint64_t previous = 0;
        for (std::uint32_t g = 0; g <= glyph_count_; ++g) {
            const std::uint64_t at = loca.offset + entry * g;
            // The short format stores half the byte offset, so 150 means byte 300.
            const std::uint64_t off = loc_format_ == 0 ? std::uint64_t(*r_.u16(at)) * 2 : *r_.u32(at);
            // Offsets that never fall and never pass the table's end let glyph() subtract begin
            // from end without wrapping. Equal neighbours are fine and mean an empty glyph.
            if (off < previous) return "glyph locations out of order at glyph " + std::to_string(g);
            if (off > glyf.length) return "glyph " + std::to_string(g) + " lies outside the 'glyf' table";
            previous = off;
        }
        return {};
    }

    // Reads without a test, since header() has measured 'loca'. `g` may equal the glyph count,
    // which gives the end of the last glyph.
    std::uint64_t glyph_offset(std::uint32_t g) const {
        const Table loca = table("loca");
        return loc_format_ == 0 ? std::uint64_t(*r_.u16(loca.offset + 2ull * g)) * 2 : *r_.u32(loca.offset + 4ull * g);
    }

    // The subtable the decoder picks (the last Unicode one), checked for the
    // code points the game draws; the glyphs they name are queued.
    std::string cmap() {
        const Table cm = table("cmap");
        if (cm.length < 4) return "'cmap' table too short";
        const std::uint16_t subtables = *r_.u16(cm.offset + 2);
        if (std::uint64_t(cm.length) < 4 + 8ull * subtables) return "'cmap' directory runs past its table";
        std::uint64_t map = 0;
        for (std::uint16_t i = 0; i < subtables; ++i) {
            const std::uint64_t rec = cm.offset + 4 + 8ull * i;
            const std::uint16_t platform = *r_.u16(rec), encoding = *r_.u16(rec + 2);
            // There is no break, so a later match replaces an earlier one.
            if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0)
                map = std::uint64_t(cm.offset) + *r_.u32(rec + 4);
        }
        if (map == 0) return "no Unicode character map";
        // The subtable's offset comes from the file and has not been bounded yet, so from here on
        // reads through `map` are tested.
        auto format = r_.u16(map);
        if (!format) return "character map lies outside the file";
        for (std::uint32_t cp = 0; cp < 256; ++cp) {
            auto g = lookup(*format, map, cp);
            if (!g) return "character map format " + std::to_string(*format) + " is damaged";
            if (*g >= glyph_count_)
                return "character " + std::to_string(cp) + " maps to glyph " + std::to_string(*g) + " of " +
                       std::to_string(glyph_count_);
            // Several characters may queue the same glyph; `points_` makes the repeats cheap.
            // Glyph 0 is left to run().
            if (*g) glyphs_to_check_.push_back(*g);
        }
        return {};
    }

    // The decoder's own lookup, every read checked.
    std::optional<std::uint32_t> lookup(std::uint16_t format, std::uint64_t map, std::uint32_t cp) const {
        // A result of 0 means the font lacks the character, while nullopt means the map itself
        // cannot be read.
        switch (format) {
            case 0: {
                auto bytes = r_.u16(map + 2);
                if (!bytes) return std::nullopt;
                // The length includes a 6-byte header, so 262 means 256 entries. The comparison is
                // signed because a length below 6 would wrap to a huge count if unsigned.
                if (std::int64_t(cp) >= std::int64_t(*bytes) - 6) return 0u;
                if (!r_.has(map + 6 + cp, 1)) return std::nullopt;
                return r_.d[map + 6 + cp];
            }
            case 6: {
                auto first = r_.u16(map + 6), count = r_.u16(map + 8);
                if (!first || !count) return std::nullopt;
                if (cp < *first || cp >= std::uint32_t(*first) + *count) return 0u;
                // With a first code of 32, character 65 is entry 33, at byte 10 + 66 of the
                // subtable.
                auto g = r_.u16(map + 10 + 2ull * (cp - *first));
                if (!g) return std::nullopt;
                return *g;
            }
            case 4:
                return lookup4(map, cp);
            case 12:
            case 13: {
                auto groups = r_.u32(map + 12);
                // Bounding the whole group array once lets the binary search read without further
                // tests.
                if (!groups || !r_.has(map + 16, std::uint64_t(*groups) * 12)) return std::nullopt;
                std::int64_t low = 0, high = *groups;
                while (low < high) {
                    const std::int64_t mid = low + ((high - low) >> 1);
                    const std::uint64_t at = map + 16 + std::uint64_t(mid) * 12;
                    const std::uint32_t start = *r_.u32(at), end = *r_.u32(at + 4);
                    if (cp < start)
                        high = mid;
                    else if (cp > end)
                        low = mid + 1;
                    else {
                        const std::uint64_t g = *r_.u32(at + 8);
                        // Format 12 numbers glyphs along the group: start 65 with glyph 36 gives
                        // 38 for character 67. Format 13 uses one glyph for the whole group. The
                        // cap stops an oversized sum from wrapping to a small, valid-looking
                        // index; cmap() then refuses it.
                        return std::uint32_t(std::min<std::uint64_t>(format == 12 ? g + (cp - start) : g, 0xFFFFFFFFu));
                    }
                }
                return 0u;
            }
        }
        return std::nullopt;  // the decoder would stop on an assertion
    }

    std::optional<std::uint32_t> lookup4(std::uint64_t map, std::uint32_t cp) const {
        auto seg2 = r_.u16(map + 6), range2 = r_.u16(map + 8), selector = r_.u16(map + 10), shift2 = r_.u16(map + 12);
        if (!seg2 || !range2 || !selector || !shift2) return std::nullopt;
        const std::uint32_t segments = *seg2 >> 1;
        // After the 14-byte header come four arrays of 2 bytes per segment, with 2 padding bytes
        // after the first.
        if (segments == 0 || !r_.has(map + 14, 8ull * segments + 2)) return std::nullopt;
        // The binary search trusts these three to agree with the count; with
        // any other values it walks off the segment arrays.
        std::uint32_t range = 1, sel = 0;
        while (range * 2 <= segments) {
            range *= 2;
            ++sel;
        }
        // The range is the largest power of two within the segment count. For 5 segments it is 4,
        // so the fields must be 8, 2 and 10 - 8 = 2.
        if (*range2 != range * 2 || *selector != sel || *shift2 != 2 * segments - range * 2) return std::nullopt;
        const std::uint64_t ends = map + 14, starts = ends + 2ull * segments + 2, deltas = starts + 2ull * segments,
                            offsets = deltas + 2ull * segments;
        std::uint64_t search = ends;
        if (cp >= *r_.u16(search + (*shift2 >> 1) * 2)) search += (*shift2 >> 1) * 2;
        // Starts one entry early because the loop looks for the last segment ending below `cp`;
        // the 2 added back afterwards lands on the first that ends at or after it. With ends 90,
        // 122, 200, 255, 65535 and cp 100, it tests 122, then 90, steps past 90 and settles on
        // item 1.
        search -= 2;
        std::uint32_t r = *range2 >> 1;
        for (std::uint16_t e = *selector; e; --e) {
            r >>= 1;
            auto end = r_.u16(search + r * 2);
            if (!end) return std::nullopt;
            if (cp > *end) search += r * 2;
        }
        search += 2;
        const std::uint64_t item = (search - ends) >> 1;
        if (item >= segments) return std::nullopt;
        const std::uint16_t start = *r_.u16(starts + 2 * item), last = *r_.u16(ends + 2 * item);
        if (cp < start || cp > last) return 0u;
        const std::uint16_t offset = *r_.u16(offsets + 2 * item);
        // The sum wraps at 16 bits, which is how a negative delta works: 65 with delta -29 gives
        // glyph 36.
        if (offset == 0) return std::uint16_t(cp + std::uint16_t(*r_.i16(deltas + 2 * item)));
        // The offset counts from its own place in the file and may lead anywhere, so this read is
        // tested.
        auto g = r_.u16(offsets + 2 * item + offset + 2ull * (cp - start));
        if (!g) return std::nullopt;
        return *g;
    }

    // Walks one glyph's outline the way the decoder reads it; the points it
    // expands to (components included) are counted into `points_`.
    std::string glyph(std::uint32_t g, int depth) {
        // A glyph is absent from `points_`, in progress, or counted. Meeting one in progress means
        // a cycle, such as 5 using 7 and 7 using 5; a counted one is not walked again.
        if (auto it = points_.find(g); it != points_.end())
            return it->second == kInProgress ? "glyph " + std::to_string(g) + " contains itself" : std::string();
        if (depth > kMaxComponentDepth) return "glyph components nested too deep";
        const Table glyf = table("glyf");
        const std::uint64_t begin = glyph_offset(g), end = glyph_offset(g + 1);
        if (begin == end) {
            points_[g] = 0;
            return {};
        }
        const std::string name = "glyph " + std::to_string(g);
        if (end - begin < 10) return name + " too short";
        const std::uint64_t base = glyf.offset + begin, limit = glyf.offset + end;
        const std::int16_t contours = *r_.i16(base);
        // Must be set before any component is visited, or a cycle would go unnoticed.
        points_[g] = kInProgress;
        std::uint64_t total = 0;
        if (contours > 0) {
            std::uint64_t at = base + 10;
            // The extra 2 bytes are the instruction length read after the contour ends.
            if (at + 2ull * std::uint64_t(contours) + 2 > limit) return name + ": contours run past the glyph";
            std::int32_t last_end = -1;
            for (int c = 0; c < contours; ++c) {
                const std::uint16_t e = *r_.u16(at + 2ull * c);
                // Ends must rise strictly, so the last one plus one is the point count: ends 3 and
                // 7 mean 8 points. Starting from -1 allows a first contour that ends at point 0.
                if (int(e) <= last_end) return name + ": contour ends out of order";
                last_end = e;
            }
            at += 2ull * std::uint64_t(contours);
            const std::uint64_t instructions = *r_.u16(at);
            // This may jump past the limit; the test before each flag byte catches it, and there
            // is at least one point to read.
            at += 2 + instructions;
            const std::uint32_t n = std::uint32_t(last_end) + 1;
            std::vector<std::uint8_t> flags(n);
            std::uint8_t flag = 0;
            std::uint32_t repeat = 0;
            for (std::uint32_t i = 0; i < n; ++i) {
                if (repeat == 0) {
                    if (at >= limit) return name + ": flags run past the glyph";
                    flag = r_.d[at++];
                    // Bit 8 says the next byte counts further points with the same flag, so a
                    // count of 3 covers 4 points in all.
                    if (flag & 8) {
                        if (at >= limit) return name + ": flags run past the glyph";
                        repeat = r_.d[at++];
                    }
                } else {
                    --repeat;
                }
                flags[i] = flag;
            }
            // Coordinates are only sized, not read. An x takes 1 byte with bit 2 set, none with
            // only bit 16 (same as before), otherwise 2; y uses bits 4 and 32 likewise. Flag 0x01
            // costs 4 bytes a point and 0x31 none.
            for (std::uint8_t f : flags) at += (f & 2) ? 1 : (f & 16) ? 0 : 2;
            for (std::uint8_t f : flags) at += (f & 4) ? 1 : (f & 32) ? 0 : 2;
            if (at > limit) return name + ": coordinates run past the glyph";
            total = n;
        } else if (contours < 0) {
            std::uint64_t at = base + 10;
            for (bool more = true; more;) {
                if (at + 4 > limit) return name + ": components run past the glyph";
                const std::uint16_t flags = *r_.u16(at), component = *r_.u16(at + 2);
                at += 4;
                if (!(flags & 2)) return name + ": components placed by matching points are not supported";
                // The offsets take two words or two bytes, then an optional scale adds 2, 4 or 8
                // bytes. Flags 0x0023 make an 8-byte record with another one after it.
                at += (flags & 1) ? 4 : 2;
                if (flags & 8)
                    at += 2;
                else if (flags & 0x40)
                    at += 4;
                else if (flags & 0x80)
                    at += 8;
                if (at > limit) return name + ": components run past the glyph";
                // Must precede the recursion, which reads the location entries of the component
                // and of the glyph after it.
                if (component >= glyph_count_) return name + ": component glyph out of range";
                if (auto err = glyph(component, depth + 1); !err.empty()) return err;
                // A successful glyph() has stored a final count here, never the in-progress mark.
                total += points_[component];
                if (total > kMaxGlyphPoints) return name + ": expands to too many points";
                more = flags & 0x20;
            }
        }
        points_[g] = std::uint32_t(total);
        return {};
    }

    // Cannot be mistaken for a count, since totals stop at kMaxGlyphPoints.
    static constexpr std::uint32_t kInProgress = 0xFFFFFFFFu;
    Reader r_;
    std::map<std::string, Table> tables_;
    std::uint16_t loc_format_ = 0;
    std::uint32_t glyph_count_ = 0;
    std::vector<std::uint32_t> glyphs_to_check_;
    std::map<std::uint32_t, std::uint32_t> points_;
};

}  // namespace

std::string check_truetype(std::span<const std::uint8_t> font) { return Checker(font).run(); }

}  // namespace engine::render
