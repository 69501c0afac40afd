#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace engine::render {

// stb_truetype trusts every offset and count in a font file, so a truncated
// or garbled one makes it read far outside the buffer. This walks everything
// the game's use of it reaches — the table directory, the header tables, the
// character map for code points 0..255 and the outline of every glyph those
// map to, components included — and returns "" when all of it lies inside
// the file, else what is wrong. Only plain TrueType outlines are accepted.
std::string check_truetype(std::span<const std::uint8_t> font);

}  // namespace engine::render
