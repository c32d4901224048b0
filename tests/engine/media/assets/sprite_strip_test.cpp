#include "engine/media/assets/picture_fixture.h"

namespace mogu::test {
namespace {

class SpriteListTest : public PictureTest {
  protected:
    // The colour a sprite object at (0, 0) shows at its top-left pixel in each of its frames.
    std::vector<RGB> frameColours(const std::string& id) {
        auto obj = k().add({sprite(id), pos(0, 0)});
        auto* s = obj->c<SpriteComp>("sprite");
        std::vector<RGB> seen;
        for (int f = 0; f < s->numFrames(); ++f) {
            s->frame = f;
            frame();
            seen.push_back(pixel(2, 2));
        }
        return seen;
    }
};

TEST_F(SpriteListTest, FramesComeFromEachPictureInOrder) {
    serve("./assets/walk0.png", filled(10, 10, kRed));
    serve("./assets/walk1.png", filled(10, 10, kGreen));
    serve("./assets/walk2.png", filled(20, 10, kBlue));
    LoadSpriteOpt opt;
    opt.anims = {{"walk", SpriteAnimRange{0, 2, 8, true, {}}}};
    auto walk = k().loadSprite(
        "walk", {"./assets/walk0.png", "./assets/walk1.png", "./assets/walk2.png"}, opt);
    ASSERT_TRUE(finishLoading());
    ASSERT_TRUE(walk->data());
    EXPECT_EQ(walk->data()->frames.size(), 3u);
    // Frame 0 sizes the sprite; a wider picture keeps its own width as a frame.
    EXPECT_EQ(walk->data()->width(), 10);
    EXPECT_EQ(walk->data()->frames[2].w, 2 * walk->data()->frames[0].w);
    EXPECT_EQ(walk->data()->anims.count("walk"), 1u);
    EXPECT_EQ(frameColours("walk"), (std::vector<RGB>{kRed, kGreen, kBlue}));
}

TEST_F(SpriteListTest, PicturesInMemoryAreEachCutByTheSlicing) {
    // Two pictures of two 8 x 8 cells each: four frames, picture by picture.
    auto halves = [](RGB left, RGB right) {
        return picture(16, 8, [=](int x, int) { return x < 8 ? left : right; });
    };
    auto cells =
        k().loadSprite("cells", std::vector<ImageData>{halves(kRed, kGreen), halves(kBlue, kWhite)},
                       {.sliceX = 2});
    EXPECT_TRUE(cells->loaded()); // pictures in memory are ready at once
    ASSERT_TRUE(finishLoading());
    EXPECT_EQ(cells->data()->width(), 8);
    EXPECT_EQ(frameColours("cells"), (std::vector<RGB>{kRed, kGreen, kBlue, kWhite}));
}

TEST_F(SpriteListTest, FailuresNameThePictureOrTheSize) {
    serve("./assets/walk0.png", filled(10, 10, kRed));
    serveNothing("./assets/gone.png");
    serve("./assets/wide.png", filled(1100, 10, kRed));
    auto missing = k().loadSprite("missing", {"./assets/walk0.png", "./assets/gone.png"});
    auto wide = k().loadSprite("wide", {"./assets/wide.png", "./assets/wide.png"});
    auto none = k().loadSprite("none", std::vector<ImageData>{});
    EXPECT_FALSE(none->loaded()); // never settled inside the call
    ASSERT_TRUE(finishLoading());
    EXPECT_EQ(missing->error(), R"(Failed to load image from "./assets/gone.png")");
    EXPECT_EQ(wide->error(), "Texture size (2200 x 10) exceeds limit (2048 x 2048)");
    EXPECT_EQ(none->error(), "loadSprite() needs at least one picture");
    EXPECT_EQ(k().loadProgress(), 1);
}

} // namespace
} // namespace mogu::test
