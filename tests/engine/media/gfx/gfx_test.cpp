/*
 * Draws small scenes and compares single pixels with exact colours, covering edges, orientation,
 * blending, discarded fragments, the checkerboard, textures and dense displays. Most tests draw
 * inside frame() and then read the window; the one on discarded fragments also reads the frame
 * buffer, to see the alpha stored there. Two others check the transform stack and the messages of
 * shaders that fail to build.
 */
#include "engine/media/draw/draw.h"
#include "engine/media/gfx_fixture.h"

#include <stdexcept>
#include <string>

namespace mogu::test {
namespace {

using GfxPixelTest = GfxTest;

TEST_F(GfxPixelTest, ColouredRectCoversExactlyItsPixels) {
    frame([&] {
        drawRect(gfx, {.width = 30, .height = 40, .pos = Vec2{10, 20}, .color = Color{255, 0, 0}});
    });
    EXPECT_EQ(windowPx(10, 20), kRed);
    // The far edges are exclusive: x runs from 10 to 10 + 30 - 1 = 39, y from 20 to 59.
    EXPECT_EQ(windowPx(39, 59), kRed);
    for (auto [x, y] : {std::pair{9, 20}, {40, 20}, {10, 19}, {10, 60}})
        EXPECT_EQ(windowPx(x, y), kBlack) << x << "," << y;
}

TEST_F(GfxPixelTest, WindowCopyKeepsTopAtTheTop) {
    frame([&] {
        drawRect(gfx, {.width = 600, .height = 100, .color = Color{255, 0, 0}});
        drawRect(gfx,
                 {.width = 600, .height = 100, .pos = Vec2{0, 500}, .color = Color{0, 0, 255}});
    });
    // Different colours at top and bottom reveal a copy that is upside down, which a symmetric
    // scene would hide.
    EXPECT_EQ(windowPx(300, 0), kRed);
    EXPECT_EQ(windowPx(300, 599), kBlue);
    EXPECT_EQ(windowPx(300, 300), kBlack);
}

TEST_F(GfxPixelTest, StraightAlphaBlendsOver) {
    frame([&] {
        drawRect(gfx, {.width = 10, .height = 10, .color = Color{0, 0, 255}});
        drawRect(gfx, {.width = 10, .height = 10, .color = Color{255, 0, 0}, .opacity = 0.25});
    });
    // 255 * 0.25 = 63.75 and 255 * 0.75 = 191.25; the alpha stays opaque.
    EXPECT_EQ(windowPx(5, 5), (Rgba{64, 0, 191, 255}));
}

TEST_F(GfxPixelTest, FragmentOfAlphaZeroIsDiscarded) {
    frame([&] {
        drawRect(gfx, {.width = 10, .height = 10, .color = Color{0, 0, 255}});
        // Quads are queued and take the blend state in force when they are sent, so the blue one
        // must go out before blending is turned off.
        gfx.flush();
        // Without blending only the discard can keep the blue.
        gfx.ctx().gl().Disable(GL_BLEND);
        drawRect(gfx, {.width = 10, .height = 10, .color = Color{255, 0, 0}, .opacity = 0});
        drawRect(gfx, {.width = 5, .height = 10, .color = Color{255, 0, 0}, .opacity = 0.5});
        // Sends both red quads while blending is still off; left in the queue, they would be drawn
        // blended.
        gfx.flush();
        gfx.ctx().gl().Enable(GL_BLEND);
    });
    // x = 7 lies right of the 5 pixel wide quad, so only the fully transparent red covers it.
    EXPECT_EQ(windowPx(7, 5), kBlue);
    // The half-transparent red replaced the blue (blending was off).
    const ImageData fb = gfx.frameBuffer().toImageData();
    // The alpha written without blending is 0.5 * 255 = 127.5, stored as 128.
    const uint8_t* p = fb.pixel(2, 5);
    EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), (Rgba{255, 0, 0, 128}));
}

TEST_F(GfxPixelTest, CheckerboardWithoutBackground) {
    HeadlessPlatform p;
    // Built without a background option, which is what brings up the checkerboard.
    Gfx g(p, {.width = 600, .height = 600});
    EXPECT_FALSE(g.getBackground().has_value());
    g.frameStart();
    g.frameEnd();
    const auto px = p.readPixels();
    // Squares are 32 pixels wide, and column plus row decides the shade: (31, 31) is in square 0 +
    // 0, even and dark; (32, 0) is in 1 + 0, odd and light; (64, 64) is in 2 + 2, dark again.
    EXPECT_EQ(pixelAt(px, 600, 0, 0), (Rgba{128, 128, 128, 255}));
    EXPECT_EQ(pixelAt(px, 600, 31, 31), (Rgba{128, 128, 128, 255}));
    EXPECT_EQ(pixelAt(px, 600, 32, 0), (Rgba{190, 190, 190, 255}));
    EXPECT_EQ(pixelAt(px, 600, 0, 32), (Rgba{190, 190, 190, 255}));
    EXPECT_EQ(pixelAt(px, 600, 64, 64), (Rgba{128, 128, 128, 255}));
}

TEST_F(GfxPixelTest, TextureUpdateAndFlips) {
    // Two texels: red on the left, blue on the right.
    ImageData img{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    auto tex = Texture::fromImage(gfx.ctx(), img);
    ASSERT_NE(tex->src(), nullptr);
    frame([&] {
        drawTexture(gfx, {.tex = tex.get(), .width = 20, .height = 10});
        drawTexture(
            gfx, {.tex = tex.get(), .width = 20, .height = 10, .pos = Vec2{0, 20}, .flipX = true});
    });
    // Each texel is stretched over 10 pixels. The probes at 2 and 17 stay clear of the seam at x =
    // 10.
    EXPECT_EQ(windowPx(2, 5), kRed);
    EXPECT_EQ(windowPx(17, 5), kBlue);
    EXPECT_EQ(windowPx(2, 25), kBlue);
    EXPECT_EQ(windowPx(17, 25), kRed);

    const uint8_t green[4] = {0, 255, 0, 255};
    // Replaces the single texel at x = 1, y = 0; the red one on the left has to survive.
    tex->update(green, 1, 1, 1, 0);
    frame([&] { drawTexture(gfx, {.tex = tex.get(), .width = 20, .height = 10}); });
    EXPECT_EQ(windowPx(2, 5), kRed);
    EXPECT_EQ(windowPx(17, 5), (Rgba{0, 255, 0, 255}));
}

TEST_F(GfxPixelTest, TransformStackOperations) {
    const Mat4 id;
    gfx.pushTranslate(0, 0);
    gfx.pushScale(1);
    gfx.pushRotate(0);
    // No pushTransform came before this pop, and the transform must still be the identity
    // afterwards.
    gfx.popTransform();
    EXPECT_EQ(gfx.transform(), id);
    gfx.pushTransform();
    gfx.pushTranslate(10, 20);
    gfx.pushScale(2);
    // The point is scaled first and then moved: (1, 1) becomes (2, 2), then (12, 22). The other
    // order would give (22, 42).
    EXPECT_EQ(gfx.transform().multVec2({1, 1}), (Vec2{12, 22}));
    // One pop undoes both the translation and the scale, since these change the current transform
    // without saving it; only pushTransform saves.
    gfx.popTransform();
    EXPECT_EQ(gfx.transform(), id);
    Mat4 m;
    m.translate({5, 5});
    gfx.pushMatrix(m);
    EXPECT_EQ(gfx.transform(), m);
}

TEST(ShaderTest, LinkFailureNamesTheStage) {
    HeadlessPlatform p;
    Gfx g(p, {});
    // Gives the exception's text, or "linked" when nothing was thrown, so success and failure can
    // be compared in the same way.
    const auto messageOf = [&](const std::string& vert, const std::string& frag) {
        try {
            makeShader(g.ctx(), vert, frag);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("linked");
    };
    // Empty sources build, so the failures below come from the bad text alone. rfind with position
    // 0 tests for a prefix, which leaves the rest of the message free to vary.
    EXPECT_EQ(messageOf("", "").rfind("linked", 0), 0u);
    EXPECT_EQ(messageOf("not glsl", "").rfind("VERTEX SHADER ", 0), 0u);
    EXPECT_EQ(messageOf("", "not glsl").rfind("FRAGMENT SHADER ", 0), 0u);
}

class DensityTest : public GfxTest {
  protected:
    DensityTest() : GfxTest({.density = 1.5}, {.background = Color{}}) {}
};

TEST_F(DensityTest, DenseDisplayKeepsLogicalUnits) {
    EXPECT_EQ(gfx.width(), 600);
    EXPECT_EQ(gfx.height(), 600);
    EXPECT_EQ(gfx.pixelDensity(), 1.5);
    // 600 logical units * 1.5 = 900 device pixels; the size reported by gfx itself stays logical.
    EXPECT_EQ(gfx.frameBuffer().width(), 900);
    EXPECT_EQ(gfx.frameBuffer().height(), 900);
    frame([&] {
        drawRect(gfx,
                 {.width = 100, .height = 100, .pos = Vec2{100, 100}, .color = Color{255, 0, 0}});
    });
    // The surface is white; 100..200 logical is 150..300 device pixels.
    EXPECT_EQ(windowPx(150, 150), kRed);
    // windowPx takes device pixels here: 299 is the last one inside, as 200 * 1.5 = 300 is already
    // outside.
    EXPECT_EQ(windowPx(299, 299), kRed);
    EXPECT_EQ(windowPx(149, 149), kWhite);
    EXPECT_EQ(windowPx(300, 300), kWhite);
}

} // namespace
} // namespace mogu::test
