/*
 * Cuts a screen rect and a texture at matching positions on each axis and pairs the resulting
 * strips into pieces.
 */
#include "engine/render/nine_slice.h"

#include <algorithm>

namespace engine::render {

std::vector<SlicePiece> nine_slice(const glm::vec4& rect, glm::ivec2 texture_size, float border, float border_px) {
    // Written as !(x > 0) so that a NaN border also takes the one-piece path.
    if (!(border > 0) || !(border_px > 0) || texture_size.x <= 0 || texture_size.y <= 0 || rect.z <= 0 || rect.w <= 0)
        return {{rect, {0, 0, 1, 1}}};
    // The texture's own border can be at most half of it.
    const glm::vec2 tex(texture_size);
    const glm::vec2 tb(std::min(border, tex.x * 0.5f), std::min(border, tex.y * 0.5f));
    // If the texture limits its border, the screen border shrinks in the same ratio: border 20 on
    // 32 texels gives tb 16, so 10 pixels become 8.
    const glm::vec2 px(std::min(border_px * tb.x / border, rect.z * 0.5f),
                       std::min(border_px * tb.y / border, rect.w * 0.5f));
    const float xs[4] = {rect.x, rect.x + px.x, rect.x + rect.z - px.x, rect.x + rect.z};
    const float ys[4] = {rect.y, rect.y + px.y, rect.y + rect.w - px.y, rect.y + rect.w};
    const float us[4] = {0, tb.x / tex.x, 1 - tb.x / tex.x, 1};
    const float vs[4] = {0, tb.y / tex.y, 1 - tb.y / tex.y, 1};
    std::vector<SlicePiece> out;
    out.reserve(9);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const float w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
            // A rect exactly two borders wide has no middle column.
            if (w <= 0 || h <= 0) continue;
            out.push_back({{xs[i], ys[j], w, h}, {us[i], vs[j], us[i + 1], vs[j + 1]}});
        }
    return out;
}

}  // namespace engine::render
