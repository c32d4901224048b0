/*
 * Paints two small RGBA pictures pixel by pixel and turns a picture into a data URL string. Both
 * painters start from the same fully transparent frame and write through one bounds-checked helper
 * that makes each touched pixel opaque, so whatever they leave alone stays see-through. Colours do
 * not blend: a later write replaces an earlier one, which makes the drawing order matter.
 */
#include "engine/media/assets/builtin_pictures.h"

#include "engine/media/assets/data_url.h"
#include "engine/media/assets/png_codec.h"

#include <array>
#include <cmath>

namespace mogu {

namespace {
constexpr int kW = 231;
constexpr int kH = 131;

ImageData blank() {
    ImageData img;
    img.width = kW;
    img.height = kH;
    img.data.assign(static_cast<std::size_t>(kW) * kH * 4, 0);
    return img;
}

void put(ImageData& img, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    uint8_t* p = img.data.data() + (static_cast<std::size_t>(y) * img.width + x) * 4;
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 255;
}

// 5 x 7 letters, one row per byte, bit 4 leftmost.
using Glyph = std::array<uint8_t, 7>;
constexpr Glyph kK = {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11};
constexpr Glyph kA = {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
constexpr Glyph kB = {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E};
constexpr Glyph kO = {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E};
constexpr Glyph kM = {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11};
constexpr Glyph kBang = {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04};
} // namespace

ImageData captionPicture() {
    ImageData img = blank();
    // A yellow speech plate with a dark red border.
    for (int y = 8; y < kH - 8; ++y)
        for (int x = 4; x < kW - 4; ++x) {
            const bool border = y < 14 || y >= kH - 14 || x < 10 || x >= kW - 10;
            if (border)
                put(img, x, y, 110, 10, 10);
            else
                put(img, x, y, 250, 214, 90);
        }
    const std::array<const Glyph*, 7> text = {&kK, &kA, &kB, &kO, &kO, &kM, &kBang};
    constexpr int kScale = 5;
    constexpr int kAdvance = 6 * kScale;
    // Seven letters span 7 * 30 - 5 = 205 pixels, since the last one needs no gap after it, so
    // left is (231 - 205) / 2 = 13 and top is (131 - 35) / 2 = 48. A change of text or scale has
    // to keep this inside the border, whose inner edge is at x = 10.
    const int left = (kW - (static_cast<int>(text.size()) * kAdvance - kScale)) / 2;
    const int top = (kH - 7 * kScale) / 2;
    for (std::size_t i = 0; i < text.size(); ++i)
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                // Bit 4 is column 0: the K row 0x12 (10010) fills columns 0 and 3.
                if (!((*text[i])[row] >> (4 - col) & 1)) continue;
                for (int dy = 0; dy < kScale; ++dy)
                    for (int dx = 0; dx < kScale; ++dx) {
                        const int x = left + static_cast<int>(i) * kAdvance + col * kScale + dx;
                        const int y = top + row * kScale + dy;
                        // A black drop shadow under red letters.
                        put(img, x + 2, y + 2, 20, 0, 0);
                        // The loops move right and down, so a letter pixel hit by a shadow is
                        // painted red afterwards and no shadow covers a letter.
                        put(img, x, y, 200, 20, 20);
                    }
            }
    return img;
}

ImageData burstPicture() {
    ImageData img = blank();
    const double cx = kW / 2.0;
    const double cy = kH / 2.0;
    constexpr int kSpikes = 14;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Elliptic coordinates so the burst fills the wide frame.
            const double dx = (x + 0.5 - cx) / (kW / 2.0);
            const double dy = (y + 0.5 - cy) / (kH / 2.0);
            const double r = std::hypot(dx, dy);
            const double a = std::atan2(dy, dx);
            // Edge radius swings between 0.55 and 0.98 around the circle.
            const double wave = std::abs(std::cos(a * kSpikes / 2.0));
            // |cos(7a)| peaks 14 times per turn and is 1 at both a = -pi and a = pi, so no seam
            // shows where atan2 jumps. The cube narrows the spikes: a wave of 0.5 gives an edge of
            // about 0.60.
            const double edge = 0.55 + 0.43 * std::pow(wave, 3);
            if (r > edge) continue;
            const double t = r / edge;
            if (t > 0.85)
                put(img, x, y, 120, 10, 10);
            else if (t > 0.45)
                put(img, x, y, 235, 90, 20);
            else
                put(img, x, y, 255, 220, 80);
        }
    return img;
}

std::string pngDataURL(const ImageData& image) {
    return "data:image/png;base64," + base64Encode(encodePng(image));
}

} // namespace mogu
