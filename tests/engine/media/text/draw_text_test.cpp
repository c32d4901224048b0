/*
 * Draws block characters through drawText() and reads single window pixels back to see where the
 * red glyphs land. With no size given, a glyph is 64 pixels high and `cell` wide, so the sample
 * points sit a few pixels inside or outside those edges.
 */
#include "../gfx_fixture.h"
#include "engine/media/text/draw_text.h"
#include "test_font.h"

#include <gtest/gtest.h>

namespace mogu {
namespace {

class DrawText : public test::GfxTest {
  protected:
    Fonts fonts{testfont::monoBytes()};
    const int cell = testfont::cellWidth(U'\u2588');

    TextOptions block(const char* text, Vec2 pos) {
        TextOptions opt;
        opt.text = text;
        opt.pos = pos;
        opt.color = Color(255, 0, 0);
        return opt;
    }
};

TEST_F(DrawText, GlyphsAreTintedQuadsFromTheAtlas) {
    // A full block fills its whole cell.
    frame([&] { drawText(gfx, fonts, block("\u2588", {100, 100})); });
    EXPECT_EQ(windowPx(100 + cell / 2, 132), kRed);
    EXPECT_EQ(windowPx(100 + cell + 3, 132), kBlack);
    EXPECT_EQ(windowPx(100 + cell / 2, 96), kBlack);
}

TEST_F(DrawText, AnchorPlacesTheTextBlock) {
    auto opt = block("\u2588\u2588", {300, 300});
    opt.anchor = std::string("botright");
    frame([&] { drawText(gfx, fonts, opt); });
    EXPECT_EQ(windowPx(300 - 4, 300 - 4), kRed);
    // Two cells wide and 64 high, the block ends at (300, 300), so this point lies just inside its
    // top left corner.
    EXPECT_EQ(windowPx(300 - 2 * cell + 4, 300 - 60), kRed);
    EXPECT_EQ(windowPx(300 + 4, 300 - 4), kBlack);
    EXPECT_EQ(windowPx(300 - 4, 300 + 4), kBlack);
}

TEST_F(DrawText, NewCharsReachTheTextureAfterItExists) {
    frame([&] { drawText(gfx, fonts, block("\u2588", {0, 0})); });
    // The upper half block is new: it goes into the texture made in the last frame.
    frame([&] { drawText(gfx, fonts, block("\u2580", {200, 200})); });
    // The upper half covers rows 200 to 231; row 258 is still in the cell, but in its clear lower
    // half.
    EXPECT_EQ(windowPx(200 + cell / 2, 205), kRed);
    EXPECT_EQ(windowPx(200 + cell / 2, 258), kBlack);
}

} // namespace
} // namespace mogu
