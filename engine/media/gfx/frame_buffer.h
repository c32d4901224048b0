#pragma once

#include "engine/media/gfx/gfx_context.h"
#include "engine/media/gfx/image_data.h"
#include "engine/media/gfx/texture.h"

#include <functional>

namespace mogu {

// An off-screen target: a colour texture, and a renderbuffer name bound with it that holds no
// storage (no draw tests depth or stencil).
class FrameBuffer {
  public:
    FrameBuffer(GfxContext& ctx, int width, int height, const TextureOptions& opts = {});
    ~FrameBuffer() { free(); }
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    Texture& tex() { return tex_; }
    int width() const { return tex_.width(); }
    int height() const { return tex_.height(); }
    GLuint glFramebuffer() const { return glFramebuffer_; }

    // Pushes the framebuffer, the renderbuffer and a viewport covering the whole target.
    void bind();
    // Pops all three.
    void unbind();
    void draw(const std::function<void()>& action);
    // The pixels, rows top to bottom as the scene was drawn.
    ImageData toImageData();
    void free();

  private:
    GfxContext& ctx_;
    Texture tex_;
    GLuint glFramebuffer_ = 0;
    GLuint glRenderbuffer_ = 0;
};

} // namespace mogu
