/*
 * Splits a frame into a 3 x 3 grid and draws each cell as its own textured quad. Columns and rows
 * are worked out separately by the same one-axis helper, which pairs spans in the source frame
 * with spans on screen. The drawing loop then crosses the two lists under one shared transform.
 */
#include "engine/media/sprite/slice9.h"

#include "engine/core/anchor.h"
#include "engine/media/draw/draw.h"
#include "engine/media/gfx/gfx.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace mogu {

namespace {
// Three spans along one axis: where each piece starts and how long it is, in the source
// frame (pixels) and on screen.
struct Spans {
    std::array<double, 3> src{}, srcAt{}, dst{}, dstAt{};
};

Spans spans(double frame, double target, double lo, double hi) {
    // The first inset wins and the second gets what is left, so the middle span is never negative:
    // 20 and 20 in a frame of 30 become 20 and 10. `frame` must not be negative, as std::clamp
    // needs ordered bounds.
    lo = std::clamp(lo, 0.0, frame);
    hi = std::clamp(hi, 0.0, frame - lo);
    // Corners that would overlap give way evenly.
    const double k = lo + hi > target && lo + hi > 0 ? target / (lo + hi) : 1;
    Spans s;
    s.src = {lo, frame - lo - hi, hi};
    // With a frame of 30 and insets of 10, a target of 100 gives 10, 80, 10; a target of 10 halves
    // the corners to 5, 0, 5.
    s.dst = {lo * k, std::max(0.0, target - (lo + hi) * k), hi * k};
    for (int i = 1; i < 3; ++i) {
        s.srcAt[i] = s.srcAt[i - 1] + s.src[i - 1];
        s.dstAt[i] = s.dstAt[i - 1] + s.dst[i - 1];
    }
    return s;
}
} // namespace

void drawSlice9(Gfx& gfx, const TextureOpts& opt, const Slice9& insets) {
    if (!opt.tex) throw std::runtime_error(R"(drawTexture() requires property "tex".)");
    const Quad q = opt.quad.value_or(Quad{});
    const double fw = opt.tex->width() * q.w, fh = opt.tex->height() * q.h;
    if (fw <= 0 || fh <= 0) return;
    // A size of 0 counts as absent too.
    const double w = opt.width.value_or(0) != 0 ? *opt.width : fw;
    const double h = opt.height.value_or(0) != 0 ? *opt.height : fh;
    const Spans cols = spans(fw, w, insets.left, insets.right);
    const Spans rows = spans(fh, h, insets.top, insets.bottom);

    Gfx::TransformScope scope(gfx);
    if (opt.pos) gfx.pushTranslate(*opt.pos);
    if (opt.angle) gfx.pushRotate(*opt.angle);
    if (opt.scale) gfx.pushScale(*opt.scale);
    gfx.pushTranslate(cornerAnchorOffset(opt.anchor.value_or("topleft"), w, h));
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const double dw = cols.dst[c], dh = rows.dst[r];
            if (dw <= 0 || dh <= 0 || cols.src[c] <= 0 || rows.src[r] <= 0) continue;
            // A flip moves the piece to the opposite side, while the flags passed below mirror its
            // texels: in a box 100 wide, a left column of 10 lands at x = 90.
            const double x = opt.flipX ? w - cols.dstAt[c] - dw : cols.dstAt[c];
            const double y = opt.flipY ? h - rows.dstAt[r] - dh : rows.dstAt[r];
            // Pixel spans become fractions of the frame, which `q` then maps into the texture.
            const Quad piece = q.scale(
                {cols.srcAt[c] / fw, rows.srcAt[r] / fh, cols.src[c] / fw, rows.src[r] / fh});
            drawUVQuad(gfx, {.width = dw,
                             .height = dh,
                             .pos = Vec2{x, y},
                             .color = opt.color,
                             .opacity = opt.opacity,
                             .tex = opt.tex,
                             .quad = piece,
                             .flipX = opt.flipX,
                             .flipY = opt.flipY,
                             .fixed = opt.fixed,
                             .shader = opt.shader,
                             .uniform = opt.uniform});
        }
    }
}

} // namespace mogu
