#include "engine/api.h"
#include "support/engine_fixture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace mogu::test {
namespace {

// An opaque w x h picture whose every texel differs from its neighbours, so a picture drawn
// from the wrong rows of its sheet shows.
ImageData pattern(int w, int h, int seed) {
    ImageData img{w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.data.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            p[0] = static_cast<uint8_t>(x * 7 + y * 3 + seed);
            p[1] = static_cast<uint8_t>(y * 5 + seed * 11);
            p[2] = static_cast<uint8_t>(x + y * 13);
            p[3] = 255;
        }
    return img;
}

class SheetGrowthDraw : public EngineFixture {
  protected:
    // Lets the engine's own loading finish, then draws a frame.
    void drawnFrame() {
        for (int i = 0; i < 2; ++i) {
            engine->assets().waitIdle();
            frame();
        }
    }
    // Whether the window shows the picture's top-left w x h texels at (x, y), one to one.
    ::testing::AssertionResult shows(const ImageData& img, int x, int y, int w, int h) {
        const auto window = platform.readPixels();
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                const uint8_t* got =
                    &window[(static_cast<std::size_t>(y + row) * 600 + x + col) * 4];
                const uint8_t* want = img.pixel(col, row);
                for (int c = 0; c < 3; ++c)
                    if (got[c] != want[c])
                        return ::testing::AssertionFailure()
                               << "texel (" << col << ", " << row << ") channel " << c << ": "
                               << int(got[c]) << " instead of " << int(want[c]);
            }
        return ::testing::AssertionSuccess();
    }
};

// A sprite drawn before its sheet grows draws the same after, and so do the ones packed
// after: one in the first rows, one in a row that made the sheet grow, one beside it.
TEST_F(SheetGrowthDraw, SpritesLoadedBeforeAndAfterTheSheetGrowsDrawTheirOwnPixels) {
    const ImageData first = pattern(40, 30, 1);
    k().loadSprite("first", first);
    k().add({sprite("first"), pos(10, 10)});
    drawnFrame();
    ASSERT_TRUE(shows(first, 10, 10, 40, 30));

    // Wide enough to start a row of its own, tall enough to need more rows than at first.
    const ImageData wide = pattern(2030, 300, 2);
    const ImageData tall = pattern(15, 500, 3);
    k().loadSprite("wide", wide);
    k().loadSprite("tall", tall);
    k().add({sprite("wide"), pos(0, 60)});
    k().add({sprite("tall"), pos(570, 50)});
    drawnFrame();
    EXPECT_TRUE(shows(first, 10, 10, 40, 30));
    EXPECT_TRUE(shows(wide, 0, 60, 560, 300));
    EXPECT_TRUE(shows(tall, 570, 50, 15, 500));
}

// A game may load a picture in the middle of a frame: one drawn earlier in that frame from
// the sheet the new picture makes grow still shows its own pixels.
TEST_F(SheetGrowthDraw, SheetGrowingMidFrameKeepsWhatWasDrawnBeforeInThatFrame) {
    const ImageData first = pattern(40, 30, 1);
    k().loadSprite("first", first);
    k().add({sprite("first"), pos(10, 10)});
    drawnFrame();
    // Drawn after "first" in the same frame, so "first" is already queued when it loads.
    const ImageData wide = pattern(2030, 300, 2);
    bool loaded = false;
    k().add({pos(0, 0)})->onDraw([&] {
        if (loaded) return;
        loaded = true;
        k().loadSprite("wide", wide);
    });
    frame();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(shows(first, 10, 10, 40, 30));
}

} // namespace
} // namespace mogu::test
