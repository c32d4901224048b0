// The GPU side of a font atlas: its texture is made on first draw and the strips placed
// since the last draw are copied in.
#include "engine/media/gfx/gfx_context.h"
#include "engine/media/gfx/texture.h"
#include "engine/media/text/font_atlas.h"

#include <cstring>

namespace mogu {

int FontAtlas::textureHeight() const {
    int height = 128;
    while (height <= bottom_ && height < kSize)
        height *= 2;
    return height;
}

bool FontAtlas::outgrowsTexture() const {
    return tex_ && tex_->height() < textureHeight();
}

Quad FontAtlas::textureQuad(const Quad& q) const {
    const double stretch = tex_ ? double(kSize) / tex_->height() : 1;
    return {q.x, q.y * stretch, q.w, q.h * stretch};
}

void FontAtlas::grow(GfxContext& ctx, int height) {
    auto taller =
        std::make_shared<Texture>(ctx, kSize, height, TextureOptions{filter_, std::nullopt});
    taller->clear();
    // The cells held so far, copied on the GL's side from the old texture as a render target.
    const auto& gl = ctx.gl();
    GLuint fb = 0;
    gl.GenFramebuffers(1, &fb);
    ctx.pushFramebuffer(fb);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_->glTex(), 0);
    taller->bind();
    gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, kSize, tex_->height());
    taller->unbind();
    ctx.popFramebuffer();
    gl.DeleteFramebuffers(1, &fb);
    tex_ = std::move(taller);
}

Texture& FontAtlas::texture(GfxContext& ctx) {
    if (!tex_) {
        tex_ = std::make_shared<Texture>(ctx, kSize, textureHeight(),
                                         TextureOptions{filter_, std::nullopt});
        // Linear sampling reads around a cell's edge: the space between cells is clear.
        tex_->clear();
    } else if (outgrowsTexture()) {
        grow(ctx, textureHeight());
    }
    std::vector<uint8_t> rows;
    for (const Strip& s : pending_) {
        const PixelRect& r = s.rect;
        if (r.w == s.stride) {
            tex_->update(s.rgba.data(), r.w, r.h, r.x, r.y);
            continue;
        }
        rows.resize(static_cast<size_t>(r.w) * r.h * 4);
        for (int y = 0; y < r.h; ++y) {
            std::memcpy(&rows[static_cast<size_t>(y) * r.w * 4],
                        &s.rgba[static_cast<size_t>(y) * s.stride * 4],
                        static_cast<size_t>(r.w) * 4);
        }
        tex_->update(rows.data(), r.w, r.h, r.x, r.y);
    }
    pending_ = {};
    return *tex_;
}

} // namespace mogu
