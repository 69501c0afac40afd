#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// How much the game will read of each kind of file. Generous for real content
// (the largest scene is a few hundred KiB), small enough that a hostile file,
// a device such as /dev/zero or a growing pipe is refused instead of read.
namespace file_caps {
inline constexpr std::size_t kContentJson = std::size_t(64) << 20;  // scenes, prefabs, build list, config, ads
inline constexpr std::size_t kScript = std::size_t(16) << 20;       // input scripts, bot plans
inline constexpr std::size_t kReplay = std::size_t(256) << 20;
inline constexpr std::size_t kMedia = std::size_t(64) << 20;  // fonts, images, sounds, meshes
}  // namespace file_caps

// Reads the whole of a regular file of at most `max_bytes`. Returns "" on
// success, else why it was refused ("is a directory", "is not a regular
// file", "is larger than 16 MiB", "cannot be opened (...)"); the caller names
// the file. `out` is only written on success.
std::string read_file_capped(const std::filesystem::path& file, std::size_t max_bytes, std::string& out);
std::string read_file_capped(const std::filesystem::path& file, std::size_t max_bytes, std::vector<std::uint8_t>& out);

// "64 MiB", "512 KiB", "100 bytes": caps as people read them.
std::string size_text(std::size_t bytes);

}  // namespace engine
