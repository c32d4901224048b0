#include "../assets/asset_fixture.h"
#include "../gfx_fixture.h"
#include "engine/media/gfx/texture.h"
#include "engine/media/text/font_atlas.h"
#include "engine/media/text/utf8.h"
#include "test_font.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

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
    // One strip waiting for the texture covers the three cells.
    ASSERT_EQ(atlas.pending().size(), 1u);
    const FontAtlas::Strip& strip = atlas.pending()[0];
    EXPECT_EQ(strip.rect, (PixelRect{0, 0, 3 * w, 64}));
    // The pixels of "A" are in its cell: white, with some coverage.
    int covered = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* px = &strip.rgba[(static_cast<size_t>(y) * strip.stride + x) * 4];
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

TEST(FontAtlas, MarksWithoutAdvanceGetEmptyCells) {
    // A lone combining acute has no advance in this font: its cell is empty, and the cells
    // around it still touch.
    FontAtlas atlas(std::make_shared<FontFace>("sans", testfont::sansBytes()), "linear",
                    std::nullopt);
    const std::string acute = utf8(0x301);
    atlas.fill({"e", acute, "x", acute});
    const int e = testfont::cellWidth(U'e', testfont::sansBytes());
    ASSERT_EQ(testfont::cellWidth(0x301, testfont::sansBytes()), 0);
    EXPECT_EQ(atlas.cellCount(), 3u);
    EXPECT_EQ(*atlas.cell(acute), (PixelRect{e, 0, 0, 64}));
    EXPECT_EQ(atlas.cell("x")->x, e);
    ASSERT_EQ(atlas.pending().size(), 1u);
    EXPECT_EQ(atlas.pending()[0].rect.w, e + testfont::cellWidth(U'x', testfont::sansBytes()));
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

TEST(FontAtlas, OutlineTallerThanTheAtlasFailsBeforeDrawing) {
    // The last two give cells larger than a size in pixels can hold.
    for (double width : {700.0, 1e12, std::numeric_limits<double>::infinity()}) {
        FontAtlas atlas(monoFace(), "linear", FontOutline{width, Color(0, 0, 0)});
        try {
            atlas.fill({"A"});
            ADD_FAILURE() << "no failure for " << width;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Font atlas exceeds character limit") << width;
        }
        EXPECT_EQ(atlas.cellCount(), 0u) << width;
        EXPECT_EQ(atlas.face().rasterCount(), 0) << width;
    }
    // The widest outline whose cells still fit draws its glyph.
    FontAtlas fits(monoFace(), "linear", FontOutline{661, Color(0, 0, 0)});
    fits.fill({"."});
    EXPECT_EQ(fits.cell(".")->h, 64 + 3 * 661);
}

TEST(FontAtlas, OutlinedCellsAreTallerAndWider) {
    FontAtlas atlas(monoFace(), "linear", FontOutline{2, Color(255, 0, 0)});
    atlas.fill({"O", "P"});
    const int w = testfont::cellWidth(U'O') + 4;
    EXPECT_EQ(*atlas.cell("O"), (PixelRect{0, 0, w, 70}));
    EXPECT_EQ(*atlas.cell("P"), (PixelRect{w, 0, w, 70}));
    // Outline pixels are red, fill pixels white.
    ASSERT_EQ(atlas.pending().size(), 1u);
    const FontAtlas::Strip& strip = atlas.pending()[0];
    bool red = false;
    bool white = false;
    for (int y = 0; y < 70; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* px = &strip.rgba[(static_cast<size_t>(y) * strip.stride + x) * 4];
            if (px[3] == 255 && px[0] == 255 && px[1] == 0) red = true;
            if (px[3] == 255 && px[0] == 255 && px[1] == 255) white = true;
        }
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(white);
}

// The texture takes the waiting strips and the atlas lets go of them: the texture is the only
// copy. It holds every placed cell's pixels on a transparent image, in as many of the image's
// top rows as a power of two needs, with a clear row to spare below the cells.
class FontAtlasTexture : public test::GfxTest {
  protected:
    // Draws the waiting strips onto `canvas`, as the texture should have them.
    void expectPending(const FontAtlas& atlas) {
        for (const FontAtlas::Strip& s : atlas.pending())
            for (int y = 0; y < s.rect.h; ++y)
                std::memcpy(&canvas[(static_cast<size_t>(s.rect.y + y) * 2048 + s.rect.x) * 4],
                            &s.rgba[static_cast<size_t>(y) * s.stride * 4],
                            static_cast<size_t>(s.rect.w) * 4);
    }
    // The texture holds the canvas's top rows.
    void expectTexture(Texture& tex, int height) {
        EXPECT_EQ(tex.width(), 2048);
        ASSERT_EQ(tex.height(), height);
        const auto px = test::readTexture(gfx.ctx(), tex);
        EXPECT_TRUE(std::equal(px.begin(), px.end(), canvas.begin()));
    }
    // Places `rows` rows' worth of outlined ideographs (each a cell's width apart).
    void fillRows(FontAtlas& atlas, int rows) {
        const int perRow = 2048 / (testfont::cellWidth(U'\u4E00') + 4);
        for (int i = 0; i < rows * perRow; ++i)
            atlas.fill({utf8(next++)});
    }
    std::vector<uint8_t> canvas = std::vector<uint8_t>(size_t(2048) * 2048 * 4, 0);
    char32_t next = 0x4E00;
};

TEST_F(FontAtlasTexture, HoldsEveryPlacedCellAndGrowsWithThem) {
    FontAtlas atlas(monoFace(), "linear", FontOutline{2, Color(255, 0, 0)});
    // A row and a few cells: the second row's strip is shorter than the room it was made with.
    fillRows(atlas, 1);
    atlas.fill({"A", "b", "?"});
    ASSERT_EQ(atlas.pending().size(), 2u);
    EXPECT_EQ(atlas.cell("?")->y + atlas.cell("?")->h, 140);
    expectPending(atlas);
    Texture& tex = atlas.texture(gfx.ctx());
    EXPECT_TRUE(atlas.pending().empty());
    expectTexture(tex, 256);
    // Quads of the image map onto the texture's rows.
    EXPECT_EQ(atlas.textureQuad(FontAtlas::quadOf(*atlas.cell("b"))).y, 70.0 / 256);
    // Cells placed later join the same texture while they fit.
    atlas.fill({"x", "y"});
    expectPending(atlas);
    EXPECT_FALSE(atlas.outgrowsTexture());
    EXPECT_EQ(&atlas.texture(gfx.ctx()), &tex);
    expectTexture(tex, 256);
    // Down to row 420: a texture of 512 rows takes its place, with the cells held so far.
    fillRows(atlas, 4);
    expectPending(atlas);
    EXPECT_TRUE(atlas.outgrowsTexture());
    expectTexture(atlas.texture(gfx.ctx()), 512);
    EXPECT_TRUE(atlas.pending().empty());
    EXPECT_EQ(atlas.textureQuad(FontAtlas::quadOf(*atlas.cell("b"))).y, 70.0 / 512);
}

} // namespace
} // namespace mogu
