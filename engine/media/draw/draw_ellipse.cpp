/*
 * Turns ellipses, circles and arcs into polygons. getArcPts samples the rim, drawEllipse puts the
 * centre in front of those points so that the polygon's fan radiates from it, and drawCircle is an
 * ellipse with equal radii. A full turn with an outline takes two polygon calls, fill first and
 * rim second, so the outline lies on top.
 */
#include "engine/media/draw/draw.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace mogu {

std::vector<Vec2> getArcPts(Vec2 c, double rx, double ry, double start, double end,
                            double resolution) {
    const double toRad = std::numbers::pi / 180;
    const double a = std::fmod(start, 360) * toRad;
    double b = std::fmod(end, 360) * toRad;
    // An end at or before the start goes one turn further: 270 to 360 first becomes 270 to 0, then
    // 270 to 360 again. Equal angles therefore mean a full turn, not an empty arc.
    if (b <= a) b += 2 * std::numbers::pi;
    // One step per 8 degrees at resolution 1, rounded up so that the steps fit the sweep: 90
    // degrees gives 11.25, so 12 steps of 7.5 degrees.
    const double k = std::ceil((b - a) / (8 * toRad) * resolution);
    const double step = (b - a) / k;
    std::vector<Vec2> pts;
    for (double phi = a; phi < b; phi += step)
        pts.push_back(c + Vec2{rx * std::cos(phi), ry * std::sin(phi)});
    // Adds the end from b itself, since the summed phi may miss it by a rounding error.
    pts.push_back(c + Vec2{rx * std::cos(b), ry * std::sin(b)});
    return pts;
}

void drawEllipse(Gfx& gfx, const EllipseOpts& opt) {
    if (!opt.radiusX || !opt.radiusY)
        throw std::runtime_error(R"(drawEllipse() requires properties "radiusX" and "radiusY".)");
    const double rx = *opt.radiusX, ry = *opt.radiusY;
    if (rx == 0 || ry == 0) return;
    // The anchor is worked into the centre point, so it needs no polygon offset.
    const Vec2 c = -anchorPt(opt.anchor.value_or("center")).scale(Vec2{rx, ry});
    const double start = opt.start.value_or(0), end = opt.end.value_or(360);
    std::vector<Vec2> pts{c};
    const auto arc = getArcPts(c, rx, ry, start, end);
    pts.insert(pts.end(), arc.begin(), arc.end());
    // A whole turn is outlined along its rim only: through the centre, the loop would draw a
    // spoke from it to the arc's ends. A slice keeps its two straight edges.
    const double from = std::fmod(start, 360), to = std::fmod(end, 360);
    const bool whole = (to <= from ? to + 360 : to) - from >= 360;
    // More than 3 arc points leaves at least 3 once the repeated last one is dropped, the fewest
    // drawPolygon accepts.
    const bool rimOnly = whole && opt.outline && arc.size() > 3;
    PolygonOpts poly{.pts = std::move(pts),
                     .pos = opt.pos,
                     .scale = opt.scale,
                     .angle = opt.angle,
                     .color = opt.color,
                     .opacity = opt.opacity,
                     .outline = rimOnly ? std::nullopt : opt.outline,
                     .fill = opt.fill,
                     .radius = 0,
                     .fixed = opt.fixed,
                     .shader = opt.shader,
                     .uniform = opt.uniform};
    drawPolygon(gfx, poly);
    if (rimOnly) {
        // The last arc point is the first one again; the loop closes by itself.
        poly.pts = std::vector<Vec2>(arc.begin(), arc.end() - 1);
        poly.outline = opt.outline;
        poly.fill = false;
        drawPolygon(gfx, poly);
    }
}

void drawCircle(Gfx& gfx, const CircleOpts& opt) {
    if (!opt.radius) throw std::runtime_error(R"(drawCircle() requires property "radius".)");
    if (*opt.radius == 0) return;
    drawEllipse(gfx, {.radiusX = opt.radius,
                      .radiusY = opt.radius,
                      .start = opt.start,
                      .end = opt.end,
                      .pos = opt.pos,
                      .scale = opt.scale,
                      .angle = 0,
                      .anchor = opt.anchor,
                      .color = opt.color,
                      .opacity = opt.opacity,
                      .outline = opt.outline,
                      .fill = opt.fill,
                      .fixed = opt.fixed,
                      .shader = opt.shader,
                      .uniform = opt.uniform});
}

} // namespace mogu
