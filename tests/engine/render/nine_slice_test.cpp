// Nine-slice cutting: corners keep their size, the pieces tile the rect
// exactly, and small rects do not let corners cross.
#include "engine/render/nine_slice.h"

#include <gtest/gtest.h>

namespace {

using engine::render::nine_slice;

float area(const glm::vec4& r) { return r.z * r.w; }

TEST(NineSlice, CornersKeepTheirSizeAndPiecesTileTheRect) {
    struct Case {
        const char* name;
        glm::vec4 rect;
        float border_px;
        glm::vec2 corner;  // expected size of the top-left piece
    };
    const Case cases[] = {
        {"wide panel", {10, 20, 400, 120}, 24, {24, 24}},
        {"tall panel", {0, 0, 60, 500}, 24, {24, 24}},
        {"narrower than two borders", {0, 0, 30, 200}, 24, {15, 24}},
        {"tiny", {5, 5, 10, 8}, 24, {5, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pieces = nine_slice(c.rect, {256, 96}, 40, c.border_px);
        ASSERT_FALSE(pieces.empty());
        EXPECT_FLOAT_EQ(pieces[0].rect.x, c.rect.x);
        EXPECT_FLOAT_EQ(pieces[0].rect.y, c.rect.y);
        EXPECT_FLOAT_EQ(pieces[0].rect.z, c.corner.x);
        EXPECT_FLOAT_EQ(pieces[0].rect.w, c.corner.y);
        // The corner shows exactly the texture's corner texels.
        EXPECT_FLOAT_EQ(pieces[0].uv.z, 40.0f / 256.0f);
        EXPECT_FLOAT_EQ(pieces[0].uv.w, 40.0f / 96.0f);
        float sum = 0;
        for (auto& p : pieces) {
            sum += area(p.rect);
            EXPECT_GE(p.rect.x, c.rect.x - 1e-3f);
            EXPECT_LE(p.rect.x + p.rect.z, c.rect.x + c.rect.z + 1e-3f);
            EXPECT_GE(p.rect.y, c.rect.y - 1e-3f);
            EXPECT_LE(p.rect.y + p.rect.w, c.rect.y + c.rect.w + 1e-3f);
        }
        EXPECT_NEAR(sum, area(c.rect), 1e-2f);
        // The last piece is the bottom-right corner and ends on the texture's edge.
        EXPECT_FLOAT_EQ(pieces.back().uv.z, 1.0f);
        EXPECT_FLOAT_EQ(pieces.back().uv.w, 1.0f);
    }
}

TEST(NineSlice, BorderLargerThanHalfTheTextureIsClampedToTheMiddle) {
    auto pieces = nine_slice({0, 0, 200, 200}, {64, 64}, 100, 50);
    ASSERT_FALSE(pieces.empty());
    EXPECT_FLOAT_EQ(pieces[0].uv.z, 0.5f);
    EXPECT_FLOAT_EQ(pieces[0].rect.z, 16.0f);          // 32 of the asked 100 texels, at the same ratio
    for (auto& p : pieces) EXPECT_LE(p.uv.x, p.uv.z);  // never mirrored
}

TEST(NineSlice, WithoutBorderOrTextureTheRectIsOnePiece) {
    const glm::vec4 r{1, 2, 30, 40};
    for (auto p : {nine_slice(r, {64, 64}, 0, 10), nine_slice(r, {0, 0}, 8, 10), nine_slice(r, {64, 64}, 8, 0)}) {
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0].rect, r);
        EXPECT_EQ(p[0].uv, glm::vec4(0, 0, 1, 1));
    }
}

}  // namespace
