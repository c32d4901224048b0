#include "engine/media/text/font_atlas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace mogu {

FontAtlas::FontAtlas(std::shared_ptr<FontFace> face, std::string filter,
                     std::optional<FontOutline> outline)
    : face_(std::move(face)), filter_(std::move(filter)), outline_(std::move(outline)) {}

void FontAtlas::fill(const std::vector<std::string>& chars, bool skipWhenFull) {
    for (const auto& ch : chars) {
        if (cells_.contains(ch)) continue;
        // An outline that makes every cell taller than the atlas fails before its glyph is
        // drawn: the image alone could be too large to hold.
        if (outline_ && FontFace::kPixelSize + 3 * outline_->width > kSize) {
            if (skipWhenFull) return;
            throw FontAtlasFull();
        }
        try {
            place(ch, face_->rasterise(ch, outline_));
        } catch (const FontAtlasFull&) {
            if (!skipWhenFull) throw;
        }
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
        throw FontAtlasFull();
    }
    const PixelRect rect{x, y, img.width, img.height};
    // A strip spans to the row's end, so cells placed after it in the row join it in place.
    if (pending_.empty() || pending_.back().rect.y != y || pending_.back().rect.h != img.height ||
        pending_.back().rect.x + pending_.back().rect.w != x) {
        const int stride = kSize - x;
        pending_.push_back({{x, y, 0, img.height},
                            stride,
                            std::vector<uint8_t>(static_cast<size_t>(stride) * img.height * 4, 0)});
    }
    Strip& strip = pending_.back();
    const int at = strip.rect.w;
    // A glyph with no advance (a combining mark in most fonts) has no pixels to copy.
    for (int r = 0; img.width > 0 && r < img.height; ++r) {
        std::memcpy(&strip.rgba[(static_cast<size_t>(r) * strip.stride + at) * 4],
                    &img.rgba[static_cast<size_t>(r) * img.width * 4],
                    static_cast<size_t>(img.width) * 4);
    }
    strip.rect.w += img.width;
    cells_.emplace(ch, rect);
    bottom_ = std::max(bottom_, y + img.height);
    cursorX_ = x + img.width;
    cursorY_ = y;
}

const PixelRect* FontAtlas::cell(const std::string& ch) const {
    auto it = cells_.find(ch);
    return it == cells_.end() ? nullptr : &it->second;
}

Quad FontAtlas::quadOf(const PixelRect& c) {
    const double s = kSize;
    return {c.x / s, c.y / s, c.w / s, c.h / s};
}

} // namespace mogu
