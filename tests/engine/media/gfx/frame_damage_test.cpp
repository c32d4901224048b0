#include "engine/media/gfx/batch_renderer.h"
#include "engine/media/gfx/frame_damage.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace mogu {
namespace {

// Pixel coordinates over 64 are exact in floats, so the boxes below are exact too.
constexpr Viewport kView{0, 0, 128, 128};
constexpr PixelBox kWhole{0, 0, 128, 128};

// A draw call of axis-aligned squares given by their corners in target pixels.
Batch squares(std::vector<PixelBox> boxes, uint64_t texStamp = 1) {
    Batch b;
    b.texStamp = texStamp;
    b.shaderStamp = 1;
    b.viewport = kView;
    for (const PixelBox& s : boxes) {
        const auto base = static_cast<uint16_t>(b.verts.size() / BatchRenderer::kStride);
        for (auto [x, y] : {std::pair{s.x0, s.y0}, {s.x1, s.y0}, {s.x1, s.y1}, {s.x0, s.y1}}) {
            const float v[BatchRenderer::kStride] = {
                x / 64.0f - 1, y / 64.0f - 1, 0, 0, 1, 1, 1, 1};
            b.verts.insert(b.verts.end(), v, v + BatchRenderer::kStride);
        }
        for (int i : {0, 1, 2, 0, 2, 3})
            b.indices.push_back(static_cast<uint16_t>(base + i));
    }
    b.box = pixelBox(b.verts.data(), b.verts.size() / BatchRenderer::kStride,
                     BatchRenderer::kStride, kView);
    return b;
}

TEST(FrameDamage, CoversWhatChangedAndNothingElse) {
    const Batch still = squares({{10, 10, 20, 20}, {60, 60, 70, 70}});
    struct Case {
        const char* what;
        std::vector<Batch> now;
        std::vector<PixelBox> expected;
    };
    const std::vector<Case> cases = {
        {"the same draw calls", {still}, {}},
        // One square moved: where it was and where it is, with a pixel of margin.
        {"one square moved", {squares({{10, 10, 20, 20}, {62, 60, 72, 70}})}, {{59, 59, 73, 71}}},
        // Two changes far apart stay two boxes.
        {"both moved",
         {squares({{12, 10, 22, 20}, {62, 60, 72, 70}})},
         {{9, 9, 23, 21}, {59, 59, 73, 71}}},
        // Another texture content: the whole draw call, before and after.
        {"texture changed", {squares({{10, 10, 20, 20}, {60, 60, 70, 70}}, 2)}, {{9, 9, 71, 71}}},
        // A draw call more: its own pixels only.
        {"a draw call added", {still, squares({{40, 40, 45, 45}})}, {{39, 39, 46, 46}}},
        // Past three quarters of the target, one box is the whole target.
        {"most of the target", {squares({{0, 0, 128, 110}})}, {kWhole}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frameDamage(std::vector<Batch>{still}, c.now, kWhole), c.expected) << c.what;
    EXPECT_EQ(frameDamage({}, std::vector<Batch>{still}, kWhole),
              (std::vector<PixelBox>{{9, 9, 71, 71}}))
        << "a draw call with none before it covers its whole box";
}

TEST(FrameDamage, MergesBoxesDownToTheLimit) {
    const Batch before = squares({{0, 0, 4, 4}, {20, 0, 24, 4}, {40, 0, 44, 4}, {90, 90, 94, 94}});
    const Batch after = squares({{0, 1, 4, 5}, {20, 1, 24, 5}, {40, 1, 44, 5}, {90, 91, 94, 95}});
    auto boxes = frameDamage(std::vector<Batch>{before}, std::vector<Batch>{after}, kWhole, 2);
    std::sort(boxes.begin(), boxes.end(),
              [](const PixelBox& a, const PixelBox& b) { return a.x0 < b.x0; });
    // The three on the bottom row merge; the far one stays apart.
    EXPECT_EQ(boxes, (std::vector<PixelBox>{{0, 0, 45, 6}, {89, 89, 95, 96}}));
}

} // namespace
} // namespace mogu
