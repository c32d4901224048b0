/*
 * Lets drawing go into a texture instead of the current target. `bind` pushes framebuffer,
 * renderbuffer and viewport onto the context's stacks and `unbind` pops them, so the two must be
 * paired; nested use then returns to the outer target. `draw` and `toImageData` do their work
 * between such a pair.
 */
#include "engine/media/gfx/frame_buffer.h"

#include <algorithm>

namespace mogu {

FrameBuffer::FrameBuffer(GfxContext& ctx, int width, int height, const TextureOptions& opts)
    : ctx_(ctx), tex_(ctx, width, height, opts) {
    const auto& gl = ctx_.gl();
    gl.GenFramebuffers(1, &glFramebuffer_);
    gl.GenRenderbuffers(1, &glRenderbuffer_);
    bind();
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_.glTex(), 0);
    // The renderbuffer gets no storage and stays unattached: nothing draws with a depth or
    // stencil test, and a driver zero-fills and keeps such storage (1.4 MiB at 600 x 600).
    unbind();
}

void FrameBuffer::bind() {
    // Shapes still queued were meant for the target bound so far, so they go out before the
    // switch.
    ctx_.flushPendingDraws();
    tex_.forgetOpaque();
    ctx_.pushFramebuffer(glFramebuffer_);
    ctx_.pushRenderbuffer(glRenderbuffer_);
    ctx_.pushViewport({0, 0, width(), height()});
}

void FrameBuffer::unbind() {
    ctx_.popFramebuffer();
    ctx_.popRenderbuffer();
    ctx_.popViewport();
}

void FrameBuffer::draw(const std::function<void()>& action) {
    bind();
    action();
    unbind();
}

ImageData FrameBuffer::toImageData() {
    ImageData img{width(), height(), {}};
    const std::size_t row = static_cast<std::size_t>(width()) * 4;
    std::vector<uint8_t> raw(row * height());
    bind();
    // Rows must lie back to back as `raw` expects; an alignment of 8 would pad a 12-byte row to
    // 16.
    ctx_.gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
    ctx_.gl().ReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    unbind();
    // GL rows run bottom-up.
    img.data.resize(raw.size());
    // With height 3, image row 0 comes from raw row 2.
    for (int y = 0; y < height(); ++y)
        std::copy_n(raw.data() + row * (height() - 1 - y), row, img.data.data() + row * y);
    return img;
}

void FrameBuffer::free() {
    const auto& gl = ctx_.gl();
    if (glFramebuffer_) gl.DeleteFramebuffers(1, &glFramebuffer_);
    // Zeroed so that a repeated call skips the delete.
    glFramebuffer_ = 0;
    ctx_.deleteRenderbuffer(glRenderbuffer_);
    tex_.free();
}

} // namespace mogu
