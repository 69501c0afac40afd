/*
 * Reads PNG files into RGBA pixels and writes pixels back out as new PNG files. Loading runs from
 * a size-capped file read through check_png, which vets the header and chunk layout, to the stb
 * decoder. Writing encodes the whole image in memory first and touches the disk only when that has
 * succeeded. Failures come back as text, through an error pointer that may be null in the
 * functions that take one.
 */
#include "engine/render/image.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/file_read.h"

// Kept file-local so that another library embedding stb cannot clash with us.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
// Same limit as kMaxImageSide, which check_png applies first; change the two together.
#define STBI_MAX_DIMENSIONS 8192
#define STBI_NO_STDIO_WRITE
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine::render {

std::string check_png(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 33 bytes are the signature (8) plus a whole header chunk: length (4), type (4), data (13)
    // and checksum (4). This makes the fixed offsets read below, up to byte 23, valid.
    if (bytes.size() < 33 || std::memcmp(bytes.data(), kSignature, 8) != 0) return "not a PNG file";
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return "PNG without its header chunk";
    // PNG stores its numbers big-endian, so the bytes are assembled by hand, whatever the host's
    // order.
    auto u32 = [&](std::size_t at) {
        return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
               (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
    };
    if (u32(8) != 13) return "PNG header chunk of the wrong size";
    const std::uint32_t w = u32(16), h = u32(20);
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide)
        return "PNG of " + std::to_string(w) + " x " + std::to_string(h) + " pixels (at most " +
               std::to_string(kMaxImageSide) + " a side)";
    // The chunks must tile the file; and an empty image-data chunk before any
    // data makes the decoder copy from a null buffer.
    bool data = false;
    // Each chunk has 12 bytes around its data. The first starts at 8 with length 13, so the next
    // starts at 8 + 12 + 13 = 33. The loop condition also keeps the subtraction below from
    // wrapping.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = u32(at);
        // Compared by subtraction, so a huge length cannot overflow a sum and slip past.
        if (length > bytes.size() - at - 12) return "PNG chunk runs past the end of the file";
        const char* type = reinterpret_cast<const char*>(bytes.data() + at + 4);
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (length == 0 && !data) return "PNG with an empty image data chunk";
            data = true;
        }
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += 12 + std::size_t(length);
    }
    if (!data) return "PNG without image data";
    return {};
}

std::optional<Image> decode_png(std::span<const std::uint8_t> bytes, std::string* error) {
    if (auto why = check_png(bytes); !why.empty()) {
        if (error) *error = why;
        return std::nullopt;
    }
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count
    // and is not used.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable image";
        return std::nullopt;
    }
    Image img;
    img.width = w;
    img.height = h;
    // The pixels are copied into the vector so that stb's buffer can be freed at once. At the
    // largest size this is 8192 x 8192 x 4 = 268,435,456 bytes.
    img.rgba.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    return img;
}

std::optional<Image> load_image(const std::filesystem::path& file, std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (auto why = read_file_capped(file, file_caps::kMedia, bytes); !why.empty()) {
        if (error) *error = file.string() + ": " + why;
        return std::nullopt;
    }
    auto img = decode_png(bytes, error);
    // decode_png knows no file name, so it is put in front of the reason here.
    if (!img && error) *error = file.string() + ": " + *error;
    return img;
}

// Swaps rows in place from both ends inward. With 5 rows, 0 and 4 swap, then 1 and 3, and row 2
// stays put.
void flip_rows(Image& image) {
    const std::size_t row = std::size_t(image.width) * 4;
    for (int y = 0; y < image.height / 2; ++y) {
        auto* a = image.rgba.data() + std::size_t(y) * row;
        auto* b = image.rgba.data() + std::size_t(image.height - 1 - y) * row;
        std::swap_ranges(a, a + row, b);
    }
}

namespace {
// stb may deliver the PNG in several pieces, so each call adds to the end of the vector passed as
// ctx.
void append_bytes(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
    auto* p = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
}  // namespace

bool write_png_exclusive(const std::filesystem::path& file, const Image& image, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = file.string() + ": " + why;
        return false;
    };
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        return fail("empty or inconsistent image");
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(append_bytes, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4))
        return fail("PNG encoding failed");
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno == EEXIST ? "already exists, not overwritten" : std::strerror(errno));
    std::size_t done = 0;
    // write may accept fewer bytes than offered, so the loop continues from done. An interrupted
    // call has written nothing and is simply repeated.
    while (done < png.size()) {
        ssize_t n = ::write(fd, png.data() + done, png.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The reason is saved first, because close and unlink may change errno.
            std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(file.c_str());  // ours, just created: a half-written PNG helps nobody
            return fail(why);
        }
        done += std::size_t(n);
    }
    // Some file systems report a failed write only on close, so success is not claimed before it.
    if (::close(fd) != 0) return fail(std::strerror(errno));
    return true;
}

}  // namespace engine::render
