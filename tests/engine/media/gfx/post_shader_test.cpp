#include "engine/media/draw/draw.h"
#include "engine/media/gfx/gfx.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <any>
#include <array>
#include <gtest/gtest.h>
#include <string>

namespace mogu::test {
namespace {

// Inverts the frame's colours by the amount `u_mix`.
const char* const kInvertFrag = R"(
uniform float u_mix;
vec4 frag(vec2 pos, vec2 uv, vec4 color, sampler2D tex) {
    vec4 c = def_frag();
    return vec4(mix(c.rgb, vec3(1.0) - c.rgb, u_mix), c.a);
}
)";

class PostShader : public EngineFixture {
  protected:
    PostShader() : EngineFixture() {}
    void SetUp() override {}

    std::array<int, 4> px(int x, int y) {
        const auto w = platform.readPixels();
        const uint8_t* p = w.data() + (std::size_t(y) * 600 + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    void redSquare() {
        k().onDraw([this] {
            drawRect(
                *k().gfx(),
                {.width = 100, .height = 100, .pos = Vec2(200, 200), .color = Color(255, 0, 0)});
        });
    }

    static constexpr std::array<int, 4> kRed{255, 0, 0, 255}, kCyan{0, 255, 255, 255},
        kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};
};

TEST_F(PostShader, StartUpOptionSendsTheFrameThroughTheShaderWithUniformsEachFrame) {
    int calls = 0;
    EngineOptions o = gameOptions();
    o.postShader = "invert";
    o.postShaderUniform = std::function<Uniform()>([&] {
        ++calls;
        return Uniform{{"u_mix", 1.0}};
    });
    start(o);
    k().loadShader("invert", std::nullopt, kInvertFrag);
    redSquare();

    // The load screen goes through it too: its black background shows white.
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(px(10, 10), kWhite);
    frames(2);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(px(250, 250), kCyan);
    EXPECT_EQ(px(10, 10), kWhite);
    // The copy is not one of the frame's draw calls.
    EXPECT_EQ(k().gfx()->lastDrawCalls(), 1);
    platform.savePng(std::string(MOGU_BINARY_DIR) + "/post_shader_inverted.png");

    // A plain record of uniforms, then no post shader at all.
    k().setPostShader("invert", Uniform{{"u_mix", 0.0}});
    frame();
    EXPECT_EQ(px(250, 250), kRed);
    k().setPostShader("invert", Uniform{{"u_mix", 1.0}});
    frame();
    EXPECT_EQ(px(250, 250), kCyan);
    k().setPostShader(std::nullopt);
    frame();
    EXPECT_EQ(px(250, 250), kRed);
    EXPECT_EQ(px(10, 10), kBlack);
    EXPECT_EQ(calls, 3);
}

TEST_F(PostShader, MissingShaderShowsTheErrorScreenPlainly) {
    EngineOptions o = gameOptions();
    o.postShader = "ghost";
    start(o);
    redSquare();
    // Loading lasts until the game's own pending load settles.
    auto gate = k().assets().custom.add("gate");
    frames(2);
    // Meanwhile the copy is plain, so the load screen shows.
    EXPECT_EQ(px(10, 10), kBlack);
    EXPECT_EQ(px(152, 300), kWhite);
    EXPECT_FALSE(k().hasError());
    gate->resolve(std::any());
    frames(2);
    ASSERT_TRUE(k().hasError());
    const auto& lines = platform.stderrLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Error: Shader not found: ghost"), lines.end());
    EXPECT_EQ(px(590, 590), (std::array<int, 4>{0, 0, 255, 255}));
}

} // namespace
} // namespace mogu::test
