/*
 * Draws a small nine-piece panel at several sizes and reads single pixels to see which piece
 * landed where. The fixture registers the panel before each test; the test then adds its objects,
 * finishes loading and samples colours on both sides of the expected seams. Red, green and blue
 * stand for corner, edge and centre, so a misplaced seam shows up as a wrong colour.
 */
#include "engine/media/assets/picture_fixture.h"

namespace mogu::test {
namespace {

// A 12 x 12 panel with 4-pixel insets: red corners, green edges, blue centre.
ImageData panel() {
    return picture(12, 12, [](int x, int y) {
        const bool midX = x >= 4 && x < 8, midY = y >= 4 && y < 8;
        // The centre has to be tested first, because the edge condition below is true for it as
        // well.
        if (midX && midY) return kBlue;
        if (midX || midY) return kGreen;
        return kRed;
    });
}

class Slice9Test : public PictureTest {
  protected:
    void SetUp() override {
        PictureTest::SetUp();
        k().loadSprite("panel", panel(), {.slice9 = Slice9{4, 4, 4, 4}});
    }
};

TEST_F(Slice9Test, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    auto obj = k().add({sprite(std::string("panel"), {.width = 60, .height = 40}), pos(100, 100)});
    ASSERT_TRUE(finishLoading());
    keepFrame("slice9_panel");
    struct Case {
        int x, y;
        RGB want;
    };
    // The box covers 100..159 by 100..139. With 4-pixel corners the right-hand ones start at 160 -
    // 4 = 156 and the lower ones at 140 - 4 = 136, so 155 and 135 are the last stretched column
    // and row.
    for (const Case& c : std::vector<Case>{
             {100, 100, kRed},
             {103, 103, kRed},
             {156, 100, kRed},
             {159, 139, kRed},
             {100, 136, kRed},
             {104, 100, kGreen},
             {155, 103, kGreen},
             {100, 104, kGreen},
             {159, 135, kGreen},
             {130, 139, kGreen},
             {104, 104, kBlue},
             {130, 120, kBlue},
             {155, 135, kBlue},
             {99, 99, kBlack},
             {160, 140, kBlack},
         })
        EXPECT_EQ(pixel(c.x, c.y), c.want) << c.x << ", " << c.y;
}

TEST_F(Slice9Test, CornersShrinkEvenlyWhenTheBoxIsNarrowerThanBoth) {
    // 6 wide: each 4-pixel side inset gives way to 3, and no centre column is left.
    k().add({sprite(std::string("panel"), {.width = 6, .height = 40}), pos(100, 100)});
    ASSERT_TRUE(finishLoading());
    EXPECT_EQ(pixel(102, 102), kRed);
    EXPECT_EQ(pixel(103, 102), kRed);
    // Columns 100..102 belong to the left edge and 103..105 to the right one. The height has room
    // for both insets, so row 120 lies between the corners.
    EXPECT_EQ(pixel(102, 120), kGreen);
    EXPECT_EQ(pixel(105, 120), kGreen);
    EXPECT_EQ(pixel(106, 120), kBlack);
}

TEST_F(Slice9Test, AnchorColourAndDrawSpriteFollowTheBox) {
    k().add({sprite(std::string("panel"), {.width = 40, .height = 20}), pos(300, 300),
             anchor("center"), color(255, 255, 0)});
    k().onDraw([&] {
        drawSprite(*k().gfx(), k().assets(),
                   {.sprite = std::string("panel"),
                    .tex = {.width = 30, .height = 30, .pos = Vec2{10, 10}}});
    });
    ASSERT_TRUE(finishLoading());
    // Centred on (300, 300): 280..319 x 290..309, tinted yellow (blue centre turns black).
    EXPECT_EQ(pixel(280, 290), (RGB{255, 0, 0}));
    EXPECT_EQ(pixel(300, 291), (RGB{0, 255, 0}));
    // The background is black too, so this pixel alone does not prove that the centre was drawn;
    // the coloured samples around it place the box.
    EXPECT_EQ(pixel(300, 300), kBlack);
    EXPECT_EQ(pixel(319, 309), (RGB{255, 0, 0}));
    EXPECT_EQ(pixel(279, 300), kBlack);
    // drawSprite draws the nine pieces too: 10..39, corners 4 pixels.
    EXPECT_EQ(pixel(13, 13), kRed);
    // No tint is given to drawSprite, so the centre stays blue here. It runs from 14 to 35, and 36
    // begins the far corner.
    EXPECT_EQ(pixel(14, 14), kBlue);
    EXPECT_EQ(pixel(36, 36), kRed);
}

} // namespace
} // namespace mogu::test
