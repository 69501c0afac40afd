#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::render {

// 8-bit RGBA, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// PNG only; a file that is missing, too large, not a PNG, of absurd size or
// damaged gives nothing and the reason (naming the file) in `error`.
std::optional<Image> load_image(const std::filesystem::path& file, std::string* error);
inline constexpr std::uint32_t kMaxImageSide = 8192;
// Header checks done before the decoder runs: "" or what is wrong.
std::string check_png(std::span<const std::uint8_t> bytes);
std::optional<Image> decode_png(std::span<const std::uint8_t> bytes, std::string* error);

// Encodes a PNG and writes it to a file that must not exist yet: created with
// O_CREAT | O_EXCL, so an existing file (or a link planted in its place) is
// never overwritten or followed. The error text names the file.
bool write_png_exclusive(const std::filesystem::path& file, const Image& image, std::string* error);

// Flips rows (GL reads bottom to top).
void flip_rows(Image& image);

}  // namespace engine::render
