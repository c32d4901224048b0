#include "engine/api.h"
#include "engine/media/gfx/gfx.h"
#include "support/engine_fixture.h"
#include "support/forwarding_platform.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace mogu::test {
namespace {

// Whether blending was on at each draw call, in order, and whether the scissor test was.
std::vector<bool> blendedDraws;
std::vector<bool> scissoredDraws;
PFNGLDRAWELEMENTSPROC realDrawElements = nullptr;
PFNGLISENABLEDPROC realIsEnabled = nullptr;

void GL_APIENTRY recordDraw(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    blendedDraws.push_back(realIsEnabled(GL_BLEND) == GL_TRUE);
    scissoredDraws.push_back(realIsEnabled(GL_SCISSOR_TEST) == GL_TRUE);
    realDrawElements(mode, count, type, indices);
}

// Hands the engine a glDrawElements that notes the blending state first.
class DrawRecorder final : public ForwardingPlatform {
  public:
    using ForwardingPlatform::ForwardingPlatform;
    void* glProcAddress(const char* name) override {
        void* real = ForwardingPlatform::glProcAddress(name);
        if (std::string(name) != "glDrawElements") return real;
        realDrawElements = reinterpret_cast<PFNGLDRAWELEMENTSPROC>(real);
        realIsEnabled =
            reinterpret_cast<PFNGLISENABLEDPROC>(ForwardingPlatform::glProcAddress("glIsEnabled"));
        return reinterpret_cast<void*>(&recordDraw);
    }
};

// A w x h picture of one colour; `hole` makes its top-left texel transparent.
ImageData picture(int w, int h, bool hole = false) {
    ImageData img{w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (std::size_t i = 0; i < img.data.size(); i += 4) {
        img.data[i] = 40;
        img.data[i + 1] = 160;
        img.data[i + 2] = 90;
        img.data[i + 3] = 255;
    }
    if (hole) img.data[3] = 0;
    return img;
}

// A w x h picture transparent but for a half-transparent patch at (x, y).
ImageData patch(int w, int h, int x, int y, int pw, int ph) {
    ImageData img{w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int row = y; row < y + ph; ++row)
        for (int col = x; col < x + pw; ++col) {
            uint8_t* p = img.data.data() + (static_cast<std::size_t>(row) * w + col) * 4;
            p[0] = 200;
            p[1] = static_cast<uint8_t>(col);
            p[2] = static_cast<uint8_t>(row);
            p[3] = static_cast<uint8_t>(100 + (col + row) % 100);
        }
    return img;
}

class OpaqueDraw : public ::testing::Test {
  protected:
    void start(EngineOptions o = gameOptions()) {
        engine.reset();
        engine = std::make_unique<Engine>(recorder, std::move(o));
        // Every frame sends all its draw calls, not only those where it changed.
        engine->gfx()->setRedrawWhole(true);
    }
    Engine& k() { return *engine; }
    // Runs frames until the pictures are loaded, then records one more.
    void drawnFrame() {
        for (int i = 0; i < 3; ++i) {
            engine->assets().waitIdle();
            platform.step(16);
        }
        blendedDraws.clear();
        scissoredDraws.clear();
        platform.step(16);
    }
    std::vector<uint8_t> window() { return platform.readPixels(); }

    HeadlessPlatform platform;
    DrawRecorder recorder{platform};
    std::unique_ptr<Engine> engine;
};

struct DrawCase {
    const char* name;
    bool hole;          // one transparent texel
    double opacity;     // of the object
    const char* filter; // the engine's texture filter, null for the default
    bool ownShader;     // drawn through a user shader
    bool blended;       // expected for the picture's draw
};

class OpaqueDrawCases : public OpaqueDraw, public ::testing::WithParamInterface<DrawCase> {};

const char* const kSameAsDefault = R"(
vec4 frag(vec2 pos, vec2 uv, vec4 color, sampler2D tex) {
    return def_frag();
}
)";

// The picture is drawn first, over the clear colour; the window copy comes last.
TEST_P(OpaqueDrawCases, OnlyPicturesKnownOpaqueAtFullOpacityGoUnblended) {
    const DrawCase& c = GetParam();
    EngineOptions o = gameOptions();
    if (c.filter) o.texFilter = c.filter;
    start(o);
    k().loadSprite("pic", picture(300, 200, c.hole));
    if (c.ownShader) k().loadShader("same", std::nullopt, std::string(kSameAsDefault));
    auto obj = k().add({sprite("pic"), pos(50, 60), opacity(c.opacity)});
    if (c.ownShader) obj->set("shader", std::string("same"));
    drawnFrame();
    ASSERT_EQ(blendedDraws.size(), 2u);
    EXPECT_EQ(blendedDraws[0], c.blended);
    EXPECT_FALSE(blendedDraws[1]) << "the copy of an opaque frame to the window";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpaqueDrawCases,
    ::testing::Values(DrawCase{"Opaque", false, 1, nullptr, false, false},
                      DrawCase{"OneTransparentTexel", true, 1, nullptr, false, true},
                      DrawCase{"HalfOpacity", false, 0.5, nullptr, false, true},
                      DrawCase{"LinearFilter", false, 1, "linear", false, true},
                      DrawCase{"UserShader", false, 1, nullptr, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A large picture that shows only a patch is drawn over that patch alone; one that shows
// nearly all over is drawn whole, as is any picture through a user shader.
TEST_F(OpaqueDraw, MostlyTransparentPicturesAreDrawnOnlyWhereTheyShow) {
    start();
    k().loadSprite("shadow", patch(600, 600, 100, 120, 80, 60));
    k().loadSprite("full", patch(300, 300, 1, 1, 298, 298));
    k().loadShader("same", std::nullopt, std::string(kSameAsDefault));
    k().add({sprite("shadow")});
    k().add({sprite("full"), pos(10, 10)});
    k().add({sprite("shadow"), pos(5, 5)})->set("shader", std::string("same"));
    drawnFrame();
    ASSERT_EQ(scissoredDraws.size(), 4u);
    EXPECT_EQ(scissoredDraws, (std::vector<bool>{true, false, false, false}));
}

// Drawn only where it shows, a mostly transparent picture far away or hugely scaled still
// finds its box on the screen (an empty one here).
TEST_F(OpaqueDraw, MostlyTransparentPictureFarAwayDrawsNothing) {
    start();
    k().loadSprite("shadow", patch(600, 600, 100, 120, 80, 60));
    auto far = k().add({sprite("shadow"), pos(1e12, 0)});
    auto huge = k().add({sprite("shadow"), pos(0, -1e3), scale(1e12)});
    drawnFrame();
    EXPECT_FALSE(k().hasError());
    const auto px = window();
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](uint8_t v) { return v == 0 || v == 255; }));
}

TEST_F(OpaqueDraw, FrameOnATranslucentBackgroundIsCopiedBlended) {
    EngineOptions o = gameOptions();
    o.backgroundAlpha = 0.5;
    start(o);
    drawnFrame();
    ASSERT_FALSE(blendedDraws.empty());
    EXPECT_TRUE(blendedDraws.back());
}

// The same scene drawn by the default shader (opaque pictures unblended, mostly transparent
// ones only where they show) and by a user shader
// of the same code (everything blended), each frame copied plainly or through a post shader
// of that code: the windows are equal to the byte.
TEST_F(OpaqueDraw, UnblendedDrawsGiveTheSamePixelsAsBlendedOnes) {
    auto scene = [this](bool viaShader) {
        EngineOptions o = gameOptions();
        if (viaShader) o.postShader = "same";
        start(o);
        k().loadShader("same", std::nullopt, std::string(kSameAsDefault));
        k().loadSprite("pic", picture(160, 120));
        k().loadSprite("holed", picture(90, 70, true));
        k().loadSprite("patch", patch(320, 260, 150, 30, 70, 90));
        auto add = [&](const CompList& comps) {
            auto obj = k().add(comps);
            if (viaShader) obj->set("shader", std::string("same"));
        };
        add({sprite("holed"), pos(100, 100), opacity(0.6)});
        add({sprite("pic"), pos(120, 90), rotate(17), scale(1.37, 0.71), color(200, 120, 255)});
        add({sprite("pic"), pos(333.3, 250.6), anchor("center"), rotate(-41)});
        add({sprite("pic"), pos(400, 420), scale(0.5)});
        add({sprite("holed"), pos(380, 400), rotate(5)});
        add({sprite("patch"), pos(210, 180), rotate(33), scale(1.3, 0.8)});
        add({sprite("patch"), pos(500, 100), scale(-1, 1), color(90, 255, 40), opacity(0.7)});
        drawnFrame();
        return window();
    };
    const auto plain = scene(false);
    const auto blended = scene(true);
    ASSERT_EQ(plain.size(), blended.size());
    EXPECT_TRUE(plain == blended);
}

} // namespace
} // namespace mogu::test
