#include "engine/media/text/font_atlas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace mogu {

FontAtlas::FontAtlas(std::shared_ptr<FontFace> face, std::string filter,
                     std::optional<FontOutline> outline)
    : face_(std::move(face)), filter_(std::move(filter)), outline_(std::move(outline)),
      pixels_(static_cast<size_t>(kSize) * kSize * 4, 0) {}

void FontAtlas::fill(const std::vector<std::string>& chars) {
    for (const auto& ch : chars) {
        if (cells_.contains(ch)) continue;
        place(ch, face_->rasterise(ch, outline_));
    }
}

void FontAtlas::place(const std::string& ch, const GlyphImage& img) {
    int x = cursorX_;
    int y = cursorY_;
    if (x + img.width > kSize) {
        x = 0;
        y += img.height;
    }
    // The cursor stays put on failure, so the atlas remains usable for what it holds.
    if (y + img.height > kSize || img.width > kSize) {
        throw std::runtime_error("Font atlas exceeds character limit");
    }
    for (int r = 0; r < img.height; ++r) {
        std::memcpy(&pixels_[(static_cast<size_t>(y + r) * kSize + x) * 4],
                    &img.rgba[static_cast<size_t>(r) * img.width * 4],
                    static_cast<size_t>(img.width) * 4);
    }
    const PixelRect rect{x, y, img.width, img.height};
    cells_.emplace(ch, rect);
    cursorX_ = x + img.width;
    cursorY_ = y;
    if (!dirty_.empty() && dirty_.back().y == y && dirty_.back().h == img.height &&
        dirty_.back().x + dirty_.back().w == x) {
        dirty_.back().w += img.width;
    } else {
        dirty_.push_back(rect);
    }
}

const PixelRect* FontAtlas::cell(const std::string& ch) const {
    auto it = cells_.find(ch);
    return it == cells_.end() ? nullptr : &it->second;
}

Quad FontAtlas::quadOf(const PixelRect& c) {
    const double s = kSize;
    return {c.x / s, c.y / s, c.w / s, c.h / s};
}

std::vector<PixelRect> FontAtlas::takeDirty() {
    return std::exchange(dirty_, {});
}

} // namespace mogu
