#include "engine/media/draw/draw.h"
#include "engine/media/gfx/frame_buffer.h"
#include "engine/media/gfx_fixture.h"

#include <gtest/gtest.h>

namespace mogu::test {
namespace {

class FrameBufferTest : public GfxTest {
  protected:
    template <class Proc> Proc proc(const char* name) {
        return reinterpret_cast<Proc>(platform.glProcAddress(name));
    }
    GLint attached(GLenum attachment) {
        GLint type = -1;
        proc<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC>("glGetFramebufferAttachmentParameteriv")(
            GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        return type;
    }
};

// An off-screen target holds its colour texture only: no depth or stencil storage for the
// driver to fill and keep, yet complete and drawn into as before.
TEST_F(FrameBufferTest, HoldsColourOnlyAndDrawsComplete) {
    FrameBuffer fb(gfx.ctx(), 64, 32);
    fb.bind();
    EXPECT_EQ(attached(GL_COLOR_ATTACHMENT0), GL_TEXTURE);
    EXPECT_EQ(attached(GL_DEPTH_ATTACHMENT), GL_NONE);
    EXPECT_EQ(attached(GL_STENCIL_ATTACHMENT), GL_NONE);
    EXPECT_EQ(proc<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus")(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    fb.unbind();

    // The game's own frame buffer: the whole scene passes through it to the window.
    frame([&] {
        drawRect(gfx, {.width = 20, .height = 10, .pos = Vec2(5, 5), .color = Color(255, 0, 0)});
    });
    EXPECT_EQ(windowPx(10, 8), kRed);
    EXPECT_EQ(windowPx(30, 30), kBlack);

    fb.draw([&] {
        gfx.ctx().gl().ClearColor(0, 0, 1, 1);
        gfx.ctx().gl().Clear(GL_COLOR_BUFFER_BIT);
    });
    const ImageData img = fb.toImageData();
    ASSERT_EQ(img.data.size(), 64u * 32u * 4u);
    EXPECT_EQ(pixelAt(img.data, 64, 63, 31), kBlue);
}

} // namespace
} // namespace mogu::test
