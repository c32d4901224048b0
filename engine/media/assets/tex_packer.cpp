#include "engine/media/assets/tex_packer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace mogu {

TexPacker::TexPacker(GfxContext& ctx) : ctx_(ctx) {
    newSheet();
}

void TexPacker::newSheet() {
    // Storage for the rows in use only (see `add`): most of a sheet is often never reached.
    textures_.push_back(Texture::withRows(ctx_, kSize, kSize, 0));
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
    // One transparent row to spare below the pictures, so sampling past the storage's bottom
    // (clamped to its last row) reads transparency as the rest of the sheet would. Doubling
    // keeps the copies few.
    const int need = std::min(py + h + 1, kSize);
    if (need > sheet->storageRows()) {
        int rows = std::max(kMinRows, sheet->storageRows());
        while (rows < need)
            rows *= 2;
        sheet->reserveRows(rows);
    }
    sheet->update(image.data.data(), w, h, px, py);
    return {sheet,
            Quad{double(px) / kSize, double(py) / kSize, double(w) / kSize, double(h) / kSize}};
}

void TexPacker::free() {
    for (auto& t : textures_)
        t->free();
}

} // namespace mogu
