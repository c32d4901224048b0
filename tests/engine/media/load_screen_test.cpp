#include "engine/media/gfx_fixture.h"
#include "engine/media/load_screen.h"

namespace mogu::test {
namespace {

class LoadScreenTest : public GfxTest {
  protected:
    // Checkerboard background, so the black surface of the load screen is visible.
    LoadScreenTest() : GfxTest({}, {.width = 600, .height = 600}) {}
};

TEST_F(LoadScreenTest, HalfFilledBar) {
    frame([&] { drawLoadScreen(gfx, 0.5); });
    ASSERT_TRUE(platform.savePng(MOGU_BINARY_DIR "/load_screen_half.png"));
    EXPECT_EQ(windowPx(0, 0), kBlack);
    EXPECT_EQ(windowPx(599, 599), kBlack);
    // Fill: x 150..299, y 288..311.
    EXPECT_EQ(windowPx(150, 288), kWhite);
    EXPECT_EQ(windowPx(299, 311), kWhite);
    EXPECT_EQ(windowPx(305, 300), kBlack);
    // Frame: width 4 centred on the edges of (150, 288) 300 x 24.
    EXPECT_EQ(windowPx(400, 286), kWhite);
    EXPECT_EQ(windowPx(400, 285), kBlack);
    EXPECT_EQ(windowPx(449, 300), kWhite);
    EXPECT_EQ(windowPx(452, 300), kBlack);
    EXPECT_EQ(windowPx(400, 313), kWhite);
    EXPECT_EQ(windowPx(400, 314), kBlack);
}

TEST_F(LoadScreenTest, EmptyBarShowsOnlyTheFrame) {
    frame([&] { drawLoadScreen(gfx, 0); });
    EXPECT_EQ(windowPx(160, 300), kBlack);
    EXPECT_EQ(windowPx(150, 300), kWhite);
}

} // namespace
} // namespace mogu::test
