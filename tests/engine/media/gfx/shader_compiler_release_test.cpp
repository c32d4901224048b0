#include "engine/media/draw/draw.h"
#include "engine/media/gfx/gfx.h"
#include "engine/media/gfx/shader.h"
#include "engine/media/gfx_fixture.h"
#include "support/forwarding_platform.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mogu::test {
namespace {

// The GL calls of interest, in the order the driver saw them.
std::vector<std::string> calls;
PFNGLLINKPROGRAMPROC realLink = nullptr;
PFNGLRELEASESHADERCOMPILERPROC realRelease = nullptr;

void GL_APIENTRY recordLink(GLuint program) {
    calls.push_back("link");
    realLink(program);
}
void GL_APIENTRY recordRelease() {
    calls.push_back("release");
    realRelease();
}

// The headless platform's GL with links and compiler releases recorded; `hideRelease` makes
// it a driver without glReleaseShaderCompiler, as desktop GL 2.1 is.
class RecordingPlatform final : public ForwardingPlatform {
  public:
    RecordingPlatform(Platform& inner, bool hideRelease)
        : ForwardingPlatform(inner), hideRelease_(hideRelease) {
        calls.clear();
    }
    void* glProcAddress(const char* name) override {
        void* real = ForwardingPlatform::glProcAddress(name);
        if (std::strcmp(name, "glLinkProgram") == 0) {
            realLink = reinterpret_cast<PFNGLLINKPROGRAMPROC>(real);
            return reinterpret_cast<void*>(&recordLink);
        }
        if (std::strcmp(name, "glReleaseShaderCompiler") == 0) {
            if (hideRelease_ || !real) return nullptr;
            realRelease = reinterpret_cast<PFNGLRELEASESHADERCOMPILERPROC>(real);
            return reinterpret_cast<void*>(&recordRelease);
        }
        return real;
    }

  private:
    bool hideRelease_;
};

// Every pixel of a 50 x 50 square in the middle of the window.
const char* const kGreenFrag = R"(
vec4 frag(vec2 pos, vec2 uv, vec4 color, sampler2D tex) {
    return vec4(0.0, 1.0, 0.0, 1.0);
}
)";

struct Case {
    const char* name;
    bool hideRelease;
    std::vector<std::string> callsAfterStart;
};

class ShaderCompilerRelease : public ::testing::TestWithParam<Case> {};

// The engine lets the driver drop its compiler's memory once its own programs are linked, and
// a program linked later (a game's own shader) still compiles and draws; a driver without the
// call is left alone.
TEST_P(ShaderCompilerRelease, AfterTheEngineProgramsLinkedAndLaterProgramsStillDraw) {
    HeadlessPlatform headless;
    RecordingPlatform platform(headless, GetParam().hideRelease);
    Gfx gfx(platform, {.width = 600, .height = 600, .background = Color{0, 0, 0}});
    EXPECT_EQ(calls, GetParam().callsAfterStart);

    auto green = makeShader(gfx.ctx(), "", kGreenFrag);
    EXPECT_EQ(calls.back(), "link");
    gfx.frameStart();
    drawRect(gfx, {.width = 50, .height = 50, .pos = Vec2(275, 275), .shader = green.get()});
    drawRect(gfx, {.width = 50, .height = 50, .pos = Vec2(0, 0), .color = Color(255, 0, 0)});
    gfx.frameEnd();
    const auto window = headless.readPixels();
    EXPECT_EQ(pixelAt(window, 600, 300, 300), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(window, 600, 10, 10), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(window, 600, 100, 100), (Rgba{0, 0, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, ShaderCompilerRelease,
    ::testing::Values(Case{"WithRelease", false, {"link", "link", "link", "release"}},
                      Case{"WithoutRelease", true, {"link", "link", "link"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace mogu::test
