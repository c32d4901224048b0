#include "engine/media/assets/tex_packer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace mogu {

TexPacker::TexPacker(GfxContext& ctx) : ctx_(ctx) {
    newSheet();
}

void TexPacker::newSheet() {
    auto tex = std::make_unique<Texture>(ctx_, kSize, kSize);
    tex->clear();
    textures_.push_back(std::move(tex));
    x_ = y_ = curHeight_ = 0;
}

std::optional<std::string> TexPacker::sizeFault(int width, int height) {
    if (width <= kSize && height <= kSize) return std::nullopt;
    return "Texture size (" + std::to_string(width) + " x " + std::to_string(height) +
           ") exceeds limit (" + std::to_string(kSize) + " x " + std::to_string(kSize) + ")";
}

std::pair<Texture*, Quad> TexPacker::add(const ImageData& image) {
    const int w = image.width;
    const int h = image.height;
    if (auto fault = sizeFault(w, h)) throw std::runtime_error(*fault);
    if (x_ + w > kSize) {
        x_ = 0;
        y_ += curHeight_;
        curHeight_ = 0;
    }
    if (y_ + h > kSize) newSheet();
    const int px = x_;
    const int py = y_;
    x_ += w;
    curHeight_ = std::max(curHeight_, h);

    // The place is still transparent, so uploading just this rectangle equals drawing the
    // picture onto the whole sheet and uploading that.
    Texture* sheet = textures_.back().get();
    sheet->update(image.data.data(), w, h, px, py);
    return {sheet,
            Quad{double(px) / kSize, double(py) / kSize, double(w) / kSize, double(h) / kSize}};
}

void TexPacker::free() {
    for (auto& t : textures_)
        t->free();
}

} // namespace mogu
