/*
 * Loads shaders by name into a running engine, draws rectangles and text through them, and reads
 * window pixels back to see that the stages and uniforms took effect. Drawing is mostly set up
 * once, as a draw handler or as members of an object, and repeated by the frames that follow. The
 * pixel helpers share a cached copy of the window, so a test advances with drawnFrame before it
 * reads pixels of a changed scene. The remaining tests cover a name that is not registered, code
 * that fails to compile, and load progress.
 */
#include "engine/api.h"
#include "engine/media/draw/draw.h"
#include "engine/media/gfx/gfx.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>

namespace mogu::test {
namespace {

// Colour from three kinds of uniform: a number, a colour (0..255 channels) and a pair.
const char* const kTintFrag = R"(
uniform float u_level;
uniform vec3 u_tint;
uniform vec2 u_pair;
vec4 frag(vec2 pos, vec2 uv, vec4 color, sampler2D tex) {
    return vec4(u_tint / 255.0 * u_level, 1.0) + vec4(0.0, 0.0, u_pair.x - u_pair.y, 0.0);
}
)";

// Moves every vertex by a matrix uniform, in device coordinates.
const char* const kMoveVert = R"(
uniform mat4 u_move;
vec4 vert(vec2 pos, vec2 uv, vec4 color) {
    return u_move * def_vert();
}
)";

class ShaderRegistry : public EngineFixture {
  protected:
    ShaderRegistry() : EngineFixture() {}

    // Reads the window once and serves later calls from that copy, four bytes per pixel in rows of
    // 600: (125, 125) starts at byte (125 * 600 + 125) * 4 = 300500. After a plain frame() the
    // copy would be stale.
    std::array<int, 4> px(int x, int y) {
        if (window.empty()) window = platform.readPixels();
        const uint8_t* p = window.data() + (std::size_t(y) * 600 + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    void drawnFrame() {
        window.clear();
        frame();
    }
    std::vector<uint8_t> window;
};

// Through kTintFrag these give red 200 * 0.5 = 100, green 100 * 0.5 = 50, and blue 0 plus 0.75 -
// 0.25 = 0.5, which is 127.5 of 255. Hence the expected 100, 50, 128 with a tolerance of 1.
const Uniform kTint = {
    {"u_level", 0.5}, {"u_tint", Color(200, 100, 0)}, {"u_pair", Vec2(0.75, 0.25)}};

TEST_F(ShaderRegistry, NamedDrawsGoThroughTheRegisteredShaderWithTheirUniforms) {
    auto tint = k().loadShader("tint", std::nullopt, kTintFrag);
    ASSERT_TRUE(tint->loaded());
    EXPECT_EQ(k().getShader("tint"), tint);
    Mat4 move;
    move.translate(Vec2(1, 0)); // half the surface to the right
    k().loadShader("move", kMoveVert, std::nullopt);

    // Through draw options, and through an object's `shader` and `uniform` members.
    k().onDraw([&] {
        drawRect(*k().gfx(), {.width = 50,
                              .height = 50,
                              .pos = Vec2(100, 100),
                              .color = Color(255, 255, 255),
                              .shader = "tint",
                              .uniform = kTint});
        drawRect(*k().gfx(), {.width = 40,
                              .height = 40,
                              .pos = Vec2(50, 300),
                              .color = Color(0, 255, 0),
                              .shader = "move",
                              .uniform = {{"u_move", move}}});
    });
    auto box = k().add({rect(30, 30), pos(400, 100), color(255, 255, 255)});
    box->set("shader", std::string("tint"));
    box->set("uniform", kTint);
    frames(2);
    drawnFrame();
    ASSERT_TRUE(k().isLoaded());
    ASSERT_FALSE(k().hasError());

    for (auto [x, y] : {std::pair{125, 125}, std::pair{415, 115}}) {
        const auto c = px(x, y);
        EXPECT_NEAR(c[0], 100, 1) << x;
        EXPECT_NEAR(c[1], 50, 1) << x;
        EXPECT_NEAR(c[2], 128, 1) << x;
    }
    // Device coordinates span 2 across 600 pixels, so a shift of 1 is 300: the square at x 50..90
    // lands on 350..390, and its unshifted place must stay black.
    EXPECT_EQ(px(370, 320), (std::array<int, 4>{0, 255, 0, 255}));
    EXPECT_EQ(px(70, 320), (std::array<int, 4>{0, 0, 0, 255}));
}

TEST_F(ShaderRegistry, TextDrawsThroughTheShaderItsOptionsName) {
    k().loadShader("tint", std::nullopt, kTintFrag);
    TextOptions opt;
    // Full block glyphs are solid, so the sampled pixel lies inside the ink and shows the shader's
    // colour, not a blended edge.
    opt.text = "\u2588\u2588";
    opt.size = 40;
    opt.pos = Vec2(200, 200);
    opt.color = Color(255, 255, 255);
    opt.shader = "tint";
    opt.uniform = kTint;
    k().onDraw([&] { k().drawText(opt); });
    frames(2);
    drawnFrame();
    ASSERT_FALSE(k().hasError());
    const auto c = px(205, 220);
    EXPECT_NEAR(c[0], 100, 1);
    EXPECT_NEAR(c[1], 50, 1);
    EXPECT_NEAR(c[2], 128, 1);
}

TEST_F(ShaderRegistry, TextObjectsDrawThroughTheirShader) {
    k().loadShader("tint", std::nullopt, kTintFrag);
    TextCompOptions big;
    big.size = 40;
    auto label = k().add({k().text("\u2588", big), pos(200, 200)});
    label->set("shader", std::string("tint"));
    label->set("uniform", kTint);
    frames(2);
    drawnFrame();
    ASSERT_FALSE(k().hasError());
    const auto c = px(205, 220);
    EXPECT_NEAR(c[0], 100, 1);
    EXPECT_NEAR(c[1], 50, 1);
    EXPECT_NEAR(c[2], 128, 1);
    // Its layout is kept while the text stays: a new shader is still drawn through.
    label->set("uniform",
               Uniform{{"u_level", 1.0}, {"u_tint", Color(0, 200, 0)}, {"u_pair", Vec2(0, 0)}});
    drawnFrame();
    // Level 1 keeps the tint's 200 and the equal pair adds no blue, so the result is exact.
    EXPECT_EQ(px(205, 220), (std::array<int, 4>{0, 200, 0, 255}));
}

// A vertex stage moves what it draws away from where its vertices say: a shape that moves
// is drawn again, and cleared, where the stage puts it.
TEST_F(ShaderRegistry, MovedShapesOfAMovingVertexStageAreDrawnWhereTheyLand) {
    Mat4 move;
    move.translate(Vec2(0.1, 0)); // 30 pixels to the right
    k().loadShader("move", kMoveVert, std::nullopt);
    Vec2 at(100, 100);
    k().onDraw([&] {
        drawRect(*k().gfx(), {.width = 40,
                              .height = 40,
                              .pos = at,
                              .shader = "move",
                              .uniform = {{"u_move", move}}});
    });
    frames(3);
    // The handler holds `at` by reference, so the next frame draws lower down. The vertices span x
    // 100..140 but land on 130..170: a redraw area taken from the unshifted vertices would leave
    // the old square at (160, 120) and miss the new one at (160, 220), while x 135 lies in both
    // spans.
    at = Vec2(100, 200);
    drawnFrame();
    ASSERT_FALSE(k().hasError());
    EXPECT_EQ(px(160, 120), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(px(160, 220), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(px(135, 220), (std::array<int, 4>{255, 255, 255, 255}));
}

TEST_F(ShaderRegistry, UnknownNameIsDroppedWhileLoadingAndAnErrorOnceLoaded) {
    // Still loading: a picture is on its way.
    k().loadSprite("later", "/assets/player.png");
    // Drives one frame by hand while the sprite is pending. The unknown name drops the draw
    // itself, so the flush has nothing to count.
    Gfx& gfx = *k().gfx();
    gfx.frameStart();
    EXPECT_NO_THROW(drawRect(gfx, {.width = 10, .height = 10, .shader = "nope"}));
    gfx.flush();
    EXPECT_EQ(gfx.numDraws(), 0);
    gfx.frameEnd();

    // The handler draws again in each frame, so it is still asking for the name once loading has
    // ended.
    k().onDraw([&] { drawRect(*k().gfx(), {.width = 10, .height = 10, .shader = "nope"}); });
    frames(3);
    ASSERT_TRUE(k().hasError());
    const auto& lines = platform.stderrLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Error: Shader not found: nope"), lines.end());
}

TEST_F(ShaderRegistry, CodeThatDoesNotLinkRaisesTheStageLog) {
    try {
        // `nothing` is undeclared, so the fragment stage is rejected and the call throws without
        // waiting for a frame.
        k().loadShader("bad", std::nullopt,
                       "vec4 frag(vec2 p, vec2 uv, vec4 c, sampler2D t) { "
                       "return nothing; }");
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("FRAGMENT SHADER ")) << e.what();
    }
    // A failed load leaves no shader behind under its name.
    EXPECT_EQ(k().getShader("bad"), nullptr);
}

TEST_F(ShaderRegistry, ShadersCountInLoadProgress) {
    // With no shaders at all the progress is already 1, so an empty registry does not hold loading
    // back.
    EXPECT_EQ(k().assets().shaders.progress(), 1);
    k().loadShader(std::nullopt);
    EXPECT_EQ(k().assets().shaders.size(), 1u);
    EXPECT_EQ(k().assets().shaders.progress(), 1);
    // A shader loaded without a name is found under a number, here "0" for the first one.
    EXPECT_TRUE(k().getShader("0"));
}

} // namespace
} // namespace mogu::test
