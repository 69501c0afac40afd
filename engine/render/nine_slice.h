#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace engine::render {

// One piece of a nine-slice draw: where it goes (x, y, w, h, screen pixels)
// and which part of the texture it shows (u0, v0, u1, v1).
struct SlicePiece {
    glm::vec4 rect;
    glm::vec4 uv;
};

// Cuts `rect` into up to nine pieces so that a texture's outer `border`
// texels on each side are drawn `border_px` pixels wide whatever the rect's
// size. A rect narrower or lower than two borders shrinks its borders to
// half its size rather than letting corners overlap; empty pieces are left
// out. With no usable border or texture the whole rect is one piece.
std::vector<SlicePiece> nine_slice(const glm::vec4& rect, glm::ivec2 texture_size, float border, float border_px);

}  // namespace engine::render
