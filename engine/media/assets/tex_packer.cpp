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

std::optional<std::string> TexPacker::imageFault(const ImageData& image) {
    if (image.width >= 0 && image.height >= 0 &&
        image.data.size() >= std::size_t(image.width) * std::size_t(image.height) * 4)
        return std::nullopt;
    return "Invalid image data: " + std::to_string(image.width) + " x " +
           std::to_string(image.height) + " pixels in " + std::to_string(image.data.size()) +
           " bytes";
}

std::pair<int, int> TexPacker::claim(int w, int h) {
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

    // One transparent row to spare below the pictures, so sampling past the storage's bottom
    // (clamped to its last row) reads transparency as the rest of the sheet would. Doubling
    // keeps the copies few.
    Texture* sheet = textures_.back().get();
    const int need = std::min(py + h + 1, kSize);
    if (need > sheet->storageRows()) {
        int rows = std::max(kMinRows, sheet->storageRows());
        while (rows < need)
            rows *= 2;
        sheet->reserveRows(rows);
    }
    return {px, py};
}

namespace {
Quad placeQuad(int x, int y, int w, int h) {
    const double s = TexPacker::kSize;
    return Quad{x / s, y / s, w / s, h / s};
}
} // namespace

std::pair<Texture*, Quad> TexPacker::add(const ImageData& image) {
    // Checked before the place is claimed: the upload would read past the pixels, and a
    // negative size would move the next picture onto this row's last one.
    if (auto fault = imageFault(image)) throw std::runtime_error(*fault);
    const auto [px, py] = claim(image.width, image.height);
    // The place is still transparent, so uploading just this rectangle equals drawing the
    // picture onto the whole sheet and uploading that.
    Texture* sheet = textures_.back().get();
    sheet->update(image.data.data(), image.width, image.height, px, py);
    return {sheet, placeQuad(px, py, image.width, image.height)};
}

std::pair<Texture*, Quad> TexPacker::add(int w, int h, const RowSource& readRows) {
    const std::size_t sheets = textures_.size();
    const int x0 = x_, y0 = y_, height0 = curHeight_;
    const auto [px, py] = claim(w, h);
    Texture* sheet = textures_.back().get();
    const int band = std::clamp(int(kBandBytes / (std::size_t(std::max(w, 1)) * 4)), 1, h);
    std::vector<uint8_t> pixels(std::size_t(w) * band * 4);
    Texture::Coverage coverage(w);
    sheet->beginRows(px, py, w, h);
    int done = 0;
    try {
        while (done < h) {
            const int rows = std::min(band, h - done);
            readRows(pixels.data(), rows);
            sheet->updateRows(pixels.data(), w, rows, px, py + done);
            coverage.addRows(pixels.data(), rows);
            done += rows;
        }
    } catch (...) {
        // As though the picture had never come: its rows transparent, its place free again.
        std::fill(pixels.begin(), pixels.end(), uint8_t(0));
        for (int y = 0; y < done; y += band)
            sheet->updateRows(pixels.data(), w, std::min(band, done - y), px, py + y);
        textures_.resize(sheets);
        x_ = x0;
        y_ = y0;
        curHeight_ = height0;
        throw;
    }
    sheet->endRows(px, py, coverage);
    return {sheet, placeQuad(px, py, w, h)};
}

void TexPacker::free() {
    for (auto& t : textures_)
        t->free();
}

} // namespace mogu
