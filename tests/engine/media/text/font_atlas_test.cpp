#include "engine/media/text/font_atlas.h"
#include "engine/media/text/utf8.h"
#include "test_font.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace mogu {
namespace {

std::shared_ptr<FontFace> monoFace() {
    return std::make_shared<FontFace>("monospace", testfont::monoBytes());
}

std::string utf8(char32_t c) {
    std::string s;
    appendUtf8(s, c);
    return s;
}

TEST(FontAtlas, CellsTouchInRowsAndHoldTheGlyphPixels) {
    FontAtlas atlas(monoFace(), "linear", std::nullopt);
    atlas.fill({"A", "B", "A", "C"});
    EXPECT_EQ(atlas.cellCount(), 3u);
    EXPECT_EQ(atlas.face().rasterCount(), 3);
    const int w = testfont::cellWidth(U'A');
    EXPECT_EQ(*atlas.cell("A"), (PixelRect{0, 0, w, 64}));
    EXPECT_EQ(*atlas.cell("B"), (PixelRect{w, 0, w, 64}));
    EXPECT_EQ(*atlas.cell("C"), (PixelRect{2 * w, 0, w, 64}));
    EXPECT_EQ(atlas.cell("D"), nullptr);
    EXPECT_EQ(FontAtlas::quadOf(*atlas.cell("B")), (Quad{w / 2048.0, 0, w / 2048.0, 64 / 2048.0}));
    // One dirty region covering the three cells, then nothing.
    EXPECT_EQ(atlas.takeDirty(), (std::vector<PixelRect>{{0, 0, 3 * w, 64}}));
    EXPECT_TRUE(atlas.takeDirty().empty());
    // The pixels of "A" are in its cell: white, with some coverage.
    int covered = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* px = &atlas.pixels()[(static_cast<size_t>(y) * 2048 + x) * 4];
            if (px[3] > 0) {
                ++covered;
                EXPECT_EQ(px[0], 255);
                EXPECT_EQ(px[1], 255);
                EXPECT_EQ(px[2], 255);
            }
        }
    }
    EXPECT_GT(covered, 100);
}

TEST(FontAtlas, FullAtlasFailsAndKeepsItsCells) {
    FontAtlas atlas(monoFace(), "linear", std::nullopt);
    // CJK ideographs: this font draws them all with its fallback glyph, one width.
    const int w = testfont::cellWidth(U'\u4E00');
    const size_t perRow = 2048 / w;
    const size_t capacity = perRow * 32;
    char32_t c = 0x4E00;
    for (size_t i = 0; i < capacity; ++i)
        atlas.fill({utf8(c++)});
    EXPECT_EQ(atlas.cellCount(), capacity);
    EXPECT_EQ(atlas.cell(utf8(c - 1))->y, 2048 - 64);
    try {
        atlas.fill({utf8(c)});
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Font atlas exceeds character limit");
    }
    EXPECT_EQ(atlas.cellCount(), capacity);
    EXPECT_NO_THROW(atlas.fill({utf8(0x4E00)}));
}

TEST(FontAtlas, OutlinedCellsAreTallerAndWider) {
    FontAtlas atlas(monoFace(), "linear", FontOutline{2, Color(255, 0, 0)});
    atlas.fill({"O", "P"});
    const int w = testfont::cellWidth(U'O') + 4;
    EXPECT_EQ(*atlas.cell("O"), (PixelRect{0, 0, w, 70}));
    EXPECT_EQ(*atlas.cell("P"), (PixelRect{w, 0, w, 70}));
    // Outline pixels are red, fill pixels white.
    bool red = false;
    bool white = false;
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* px = &atlas.pixels()[(static_cast<size_t>(y) * 2048 + x) * 4];
            if (px[3] == 255 && px[0] == 255 && px[1] == 0) red = true;
            if (px[3] == 255 && px[0] == 255 && px[1] == 255) white = true;
        }
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(white);
}

} // namespace
} // namespace mogu
