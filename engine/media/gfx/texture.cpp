#include "engine/media/gfx/texture.h"

namespace mogu {

Texture::Texture(GfxContext& ctx, int width, int height, const TextureOptions& opts)
    : ctx_(ctx), width_(width), height_(height) {
    const auto& gl = ctx_.gl();
    gl.GenTextures(1, &glTex_);
    bind();
    const auto& filterName = opts.filter ? opts.filter : ctx_.texFilter();
    const GLint filter = filterName == "linear" ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = opts.wrap == "repeat" ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    if (width > 0 && height > 0)
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    unbind();
}

std::unique_ptr<Texture> Texture::fromImage(GfxContext& ctx, const ImageData& image,
                                            const TextureOptions& opts) {
    auto tex = std::make_unique<Texture>(ctx, image.width, image.height, opts);
    tex->update(image);
    tex->src_ = image;
    return tex;
}

void Texture::update(const ImageData& image, int x, int y) {
    update(image.data.data(), image.width, image.height, x, y);
}

void Texture::update(const uint8_t* rgba, int w, int h, int x, int y) {
    if (w <= 0 || h <= 0) return;
    const auto& gl = ctx_.gl();
    bind();
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    unbind();
}

void Texture::clear() {
    // Cleared by the GL as a render target: no pixels cross from the CPU, and the driver
    // fills the storage with its own (parallel) clear.
    const auto& gl = ctx_.gl();
    GLuint fb = 0;
    gl.GenFramebuffers(1, &fb);
    ctx_.pushFramebuffer(fb);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glTex_, 0);
    GLfloat saved[4] = {0, 0, 0, 0};
    gl.GetFloatv(GL_COLOR_CLEAR_VALUE, saved);
    gl.ClearColor(0, 0, 0, 0);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.ClearColor(saved[0], saved[1], saved[2], saved[3]);
    ctx_.popFramebuffer();
    gl.DeleteFramebuffers(1, &fb);
}

void Texture::free() {
    ctx_.deleteTexture(glTex_);
}

} // namespace mogu
