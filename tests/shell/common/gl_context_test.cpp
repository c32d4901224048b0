#include "game/game.h"
#include "shell/headless/headless_platform.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>
#include <string>

using namespace mogu;

namespace {

std::string glVersion(HeadlessPlatform& p) {
    auto getString =
        reinterpret_cast<const GLubyte*(GL_APIENTRY*)(GLenum)>(p.glProcAddress("glGetString"));
    return reinterpret_cast<const char*>(getString(GL_VERSION));
}

// The game from boot into the battle on a context of one kind; the battle's first frames
// draw sprites, text, shapes and outlines through the one shader.
std::vector<uint8_t> battleFrame(GlFlavor flavor, std::string& version) {
    HeadlessOptions options;
    options.gl = flavor;
    HeadlessPlatform platform(options);
    EXPECT_EQ(platform.glFlavor(), flavor);
    version = glVersion(platform);
    Engine engine(platform, test::gameOptions());
    engine.randSeed(42);
    game::boot(engine);
    auto frame = [&] {
        engine.assets().waitIdle();
        platform.step(1000.0 / 60);
    };
    for (int i = 0; i < 2000 && engine.get("logo").empty(); ++i)
        frame();
    platform.keyDown("Enter");
    frame();
    platform.keyUp("Enter");
    for (int i = 0; i < 30; ++i)
        frame();
    return platform.readPixels();
}

TEST(GlContext, DesktopGl21DrawsTheSameFrameAsEs2) {
    std::string esVersion;
    std::string desktopVersion;
    const auto es = battleFrame(GlFlavor::Es2, esVersion);
    const auto desktop = battleFrame(GlFlavor::Desktop21, desktopVersion);
    EXPECT_EQ(esVersion.rfind("OpenGL ES", 0), 0u) << esVersion;
    EXPECT_NE(desktopVersion.rfind("OpenGL ES", 0), 0u) << desktopVersion;
    ASSERT_EQ(es.size(), 600u * 600u * 4u);
    ASSERT_EQ(desktop.size(), es.size());
    // A real picture, not an empty clear.
    std::size_t lit = 0;
    for (std::size_t i = 0; i < es.size(); i += 4)
        lit += (es[i] | es[i + 1] | es[i + 2]) != 0;
    EXPECT_GT(lit, es.size() / 4 / 4);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < es.size(); ++i)
        differing += es[i] != desktop[i];
    EXPECT_EQ(differing, 0u);
}

// The scene reaches the window as one full-screen copy of the engine's frame buffer, so the
// window itself has nothing to multisample, depth-test or stencil: each would only cost the
// driver memory and fill on every frame.
TEST(GlContext, TheWindowHasNoSamplesDepthOrStencil) {
    for (GlFlavor flavor : {GlFlavor::Es2, GlFlavor::Desktop21}) {
        HeadlessPlatform platform({.gl = flavor});
        auto getIntegerv = reinterpret_cast<void(GL_APIENTRY*)(GLenum, GLint*)>(
            platform.glProcAddress("glGetIntegerv"));
        auto bindFramebuffer = reinterpret_cast<void(GL_APIENTRY*)(GLenum, GLuint)>(
            platform.glProcAddress("glBindFramebuffer"));
        bindFramebuffer(GL_FRAMEBUFFER, 0);
        for (GLenum name : {GLenum(GL_SAMPLES), GLenum(GL_SAMPLE_BUFFERS), GLenum(GL_DEPTH_BITS),
                            GLenum(GL_STENCIL_BITS)}) {
            GLint value = -1;
            getIntegerv(name, &value);
            EXPECT_EQ(value, 0) << "GL enum 0x" << std::hex << name << " on flavor "
                                << static_cast<int>(flavor);
        }
    }
}

} // namespace
