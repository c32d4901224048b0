/*
 * Works out which target pixels a draw call may touch, and whether two calls share their state.
 * Vertices in clip space become a pixel box that errs on the large side.
 */
#include "engine/media/gfx/batch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mogu {

PixelBox unite(const PixelBox& a, const PixelBox& b) {
    // An empty box must stay out of the min and max: one at the origin would stretch [50, 60) to
    // [0, 60).
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    // Disjoint boxes come out reversed, which `empty()` reports: [0, 10) and [20, 30) give x0 =
    // 20, x1 = 10.
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool Batch::sameState(const Batch& o) const {
    return primitive == o.primitive && shaderStamp == o.shaderStamp && texStamp == o.texStamp &&
           blend == o.blend && scissor == o.scissor && viewport == o.viewport &&
           uniform == o.uniform;
}

PixelBox pixelBox(const float* verts, std::size_t count, int stride, const Viewport& vp) {
    constexpr int kAll = std::numeric_limits<int>::max() / 2;
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -x0, y1 = -x0;
    for (std::size_t i = 0; i < count; ++i) {
        const float* v = verts + i * static_cast<std::size_t>(stride);
        // Clip -1..1 maps onto the viewport: with x = 0 and width 600, a clip x of 0.5 is pixel
        // 450.
        const double px = vp.x + (v[0] + 1.0) * 0.5 * vp.width;
        const double py = vp.y + (v[1] + 1.0) * 0.5 * vp.height;
        if (!std::isfinite(px) || !std::isfinite(py)) return {-kAll, -kAll, kAll, kAll};
        x0 = std::min(x0, px);
        x1 = std::max(x1, px);
        y0 = std::min(y0, py);
        y1 = std::max(y1, py);
    }
    if (count == 0) return {};
    // Casting a double beyond int's range is undefined; this limit also leaves room for the
    // margin.
    auto clampInt = [](double d) { return static_cast<int>(std::clamp(d, -1e9, 1e9)); };
    // A pixel of margin against the rounding of the viewport transform.
    return {clampInt(std::floor(x0)) - 1, clampInt(std::floor(y0)) - 1, clampInt(std::ceil(x1)) + 1,
            clampInt(std::ceil(y1)) + 1};
}

} // namespace mogu
