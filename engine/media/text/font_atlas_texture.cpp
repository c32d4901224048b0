// The GPU side of a font atlas: its texture is made on first draw and only the regions
// written since the last draw are copied in.
#include "engine/media/gfx/texture.h"
#include "engine/media/text/font_atlas.h"

#include <cstring>

namespace mogu {

Texture& FontAtlas::texture(GfxContext& ctx) {
    if (!tex_) {
        tex_ = std::make_shared<Texture>(ctx, kSize, kSize, TextureOptions{filter_, std::nullopt});
        tex_->update(pixels_.data(), kSize, kSize, 0, 0);
        dirty_.clear();
        return *tex_;
    }
    std::vector<uint8_t> rows;
    for (const PixelRect& r : takeDirty()) {
        rows.resize(static_cast<size_t>(r.w) * r.h * 4);
        for (int y = 0; y < r.h; ++y) {
            std::memcpy(&rows[static_cast<size_t>(y) * r.w * 4],
                        &pixels_[(static_cast<size_t>(r.y + y) * kSize + r.x) * 4],
                        static_cast<size_t>(r.w) * 4);
        }
        tex_->update(rows.data(), r.w, r.h, r.x, r.y);
    }
    return *tex_;
}

} // namespace mogu
