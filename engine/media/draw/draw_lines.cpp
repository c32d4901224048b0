/*
 * Draws lines as quads of two triangles, and polylines as a run of such lines with round dots
 * covering the gaps at the joints. The dots are circles without an outline, which matters because
 * polygon outlines come through drawLines themselves: an outlined dot would call back into it
 * without end.
 */
#include "engine/media/draw/draw.h"

#include <stdexcept>

namespace mogu {

void drawLine(Gfx& gfx, const LineOpts& opt) {
    if (!opt.p1 || !opt.p2)
        throw std::runtime_error(R"(drawLine() requires properties "p1" and "p2".)");
    const double w = opt.width && *opt.width != 0 ? *opt.width : 1;
    const Vec2 p1 = *opt.p1, p2 = *opt.p2;
    // Half the width to each side: a line of width 4 along the x axis has its corners at y -2 and
    // 2.
    const Vec2 n = (p2 - p1).unit().normal().scale(w / 2);
    const Color color = opt.color.value_or(Color{});
    const double opacity = opt.opacity.value_or(1);
    const Vertex verts[4] = {
        {p1 - n, {0, 0}, color, opacity},
        {p1 + n, {0, 0}, color, opacity},
        {p2 + n, {0, 0}, color, opacity},
        {p2 - n, {0, 0}, color, opacity},
    };
    const uint16_t indices[6] = {0, 1, 3, 1, 2, 3};
    gfx.drawRaw(verts, indices, opt.fixed, nullptr, opt.shader, opt.uniform);
}

void drawLines(Gfx& gfx, const LinesOpts& opt) {
    if (!opt.pts) throw std::runtime_error(R"(drawLines() requires property "pts".)");
    const auto& pts = *opt.pts;
    if (pts.size() < 2) return;
    const bool rounded = opt.radius && *opt.radius != 0 && pts.size() >= 3;
    // An absent width is the line's own default of 1, for the dots too.
    const double dotRadius = opt.width.value_or(1) / 2;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        drawLine(gfx, {.p1 = pts[i],
                       .p2 = pts[i + 1],
                       .width = opt.width,
                       .color = opt.color,
                       .opacity = opt.opacity,
                       .fixed = opt.fixed,
                       .shader = opt.shader,
                       .uniform = opt.uniform});
        // An absent join is unequal to "none", so dots are the default. Each goes at its segment's
        // start; the very last point gets none, which a closed loop does not notice because that
        // point is also its first.
        if (!rounded && opt.join != "none")
            drawCircle(gfx, {.radius = dotRadius,
                             .pos = pts[i],
                             .color = opt.color,
                             .opacity = opt.opacity,
                             .fixed = opt.fixed});
    }
}

} // namespace mogu
