/*
 * Fills and outlines polygons, and reduces triangles and rectangles to them. drawPolygon sets up
 * the transform, sends the fill as triangles to the graphics layer, then passes a closed copy of
 * the points to drawLines. The outline comes last so that it lies over the fill, and inside the
 * same transform scope so that both are placed alike. drawRect builds its points from its own top
 * left corner and leaves the anchor to the polygon's offset.
 */
#include "engine/media/draw/draw.h"

#include <algorithm>
#include <stdexcept>

namespace mogu {

void drawPolygon(Gfx& gfx, const PolygonOpts& opt) {
    if (!opt.pts) throw std::runtime_error(R"(drawPolygon() requires property "pts".)");
    const auto& pts = *opt.pts;
    const std::size_t n = pts.size();
    if (n < 3) return;

    // Lives until the function returns, so the pushes below also cover the outline.
    Gfx::TransformScope scope(gfx);
    if (opt.pos) gfx.pushTranslate(*opt.pos);
    if (opt.scale) gfx.pushScale(*opt.scale);
    if (opt.angle) gfx.pushRotate(*opt.angle);
    if (opt.offset) gfx.pushTranslate(*opt.offset);

    if (opt.fill) {
        const Color color = opt.color.value_or(Color{});
        const double opacity = opt.opacity.value_or(1);
        const auto vertex = [&](std::size_t i) -> Vertex {
            // Points beyond the end of a shorter colors list take the base colour alone.
            const Color c = i < opt.colors.size() ? color.mult(opt.colors[i]) : color;
            return {pts[i], {0, 0}, c, opacity};
        };
        std::vector<Vertex> verts;
        if (opt.indices) {
            verts.reserve(n);
            for (std::size_t i = 0; i < n; ++i)
                verts.push_back(vertex(i));
            // The caller's indices go out as they are; each must be below the number of points.
            gfx.drawRaw(verts, *opt.indices, opt.fixed, nullptr, opt.shader, opt.uniform);
        } else {
            // Indices have 16 bits: past that many points the fan goes as fans of the first
            // point and a run of the others, each run starting where the last one ended.
            constexpr std::size_t kFanPoints = 65536;
            std::vector<uint16_t> fan;
            for (std::size_t first = 1, last = 0; first + 1 < n; first = last) {
                // A run holds at most 65535 points, which with the shared first point makes 65536,
                // so the highest index is 65535 and still fits. With 70000 points the first run
                // covers 1 to 65535 and the second 65535 to 69999; repeating 65535 keeps the
                // triangle between the runs from going missing.
                last = std::min(n - 1, first + kFanPoints - 2);
                verts.assign({vertex(0)});
                for (std::size_t i = first; i <= last; ++i)
                    verts.push_back(vertex(i));
                fan.clear();
                // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4. A fan like this fills
                // correctly when the whole shape can be seen from its first point, as in any
                // convex one.
                for (std::size_t j = 1; j + 1 < verts.size(); ++j)
                    fan.insert(fan.end(),
                               {0, static_cast<uint16_t>(j), static_cast<uint16_t>(j + 1)});
                gfx.drawRaw(verts, fan, opt.fixed, nullptr, opt.shader, opt.uniform);
            }
        }
    }

    if (opt.outline) {
        std::vector<Vec2> loop = pts;
        // Repeating the first point adds the closing edge.
        loop.push_back(pts[0]);
        drawLines(gfx, {.pts = std::move(loop),
                        .width = opt.outline->width,
                        .color = opt.outline->color,
                        .opacity = opt.opacity,
                        .join = opt.outline->join,
                        .radius = opt.radius,
                        .fixed = opt.fixed,
                        .shader = opt.shader,
                        .uniform = opt.uniform});
    }
}

void drawTriangle(Gfx& gfx, const TriangleOpts& opt) {
    if (!opt.p1 || !opt.p2 || !opt.p3)
        throw std::runtime_error(R"(drawTriangle() requires properties "p1", "p2" and "p3".)");
    drawPolygon(gfx, {.pts = std::vector<Vec2>{*opt.p1, *opt.p2, *opt.p3},
                      .pos = opt.pos,
                      .scale = opt.scale,
                      .angle = opt.angle,
                      .color = opt.color,
                      .opacity = opt.opacity,
                      .outline = opt.outline,
                      .fill = opt.fill,
                      .fixed = opt.fixed,
                      .shader = opt.shader,
                      .uniform = opt.uniform});
}

void drawRect(Gfx& gfx, const RectOpts& opt) {
    if (!opt.width || !opt.height)
        throw std::runtime_error(R"(drawRect() requires property "width" and "height".)");
    const double w = *opt.width, h = *opt.height;
    // A missing size throws, but a zero or negative one quietly draws nothing.
    if (w <= 0 || h <= 0) return;
    const Vec2 offset = cornerAnchorOffset(opt.anchor.value_or("topleft"), w, h);

    std::vector<Vec2> pts;
    if (opt.radius && *opt.radius != 0) {
        // Capped at half of each side so that opposite corners cannot overlap: a 100 x 40
        // rectangle with radius 30 gets 20.
        const double r = std::min({w / 2, h / 2, *opt.radius});
        auto arc = [&](Vec2 c, double from, double to) {
            const auto a = getArcPts(c, r, r, from, to);
            pts.insert(pts.end(), a.begin(), a.end());
        };
        pts = {{r, 0}, {w - r, 0}};
        // Corners run clockwise on screen from the top right. Since y points down, 270 degrees is
        // straight up, so this arc goes from (w - r, 0) to (w, r).
        arc({w - r, r}, 270, 360);
        pts.insert(pts.end(), {{w, r}, {w, h - r}});
        arc({w - r, h - r}, 0, 90);
        pts.insert(pts.end(), {{w - r, h}, {r, h}});
        arc({r, h - r}, 90, 180);
        pts.insert(pts.end(), {{0, h - r}, {0, r}});
        arc({r, r}, 180, 270);
    } else {
        pts = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    }

    drawPolygon(gfx, {.pts = std::move(pts),
                      .pos = opt.pos,
                      .scale = opt.scale,
                      .angle = opt.angle,
                      .offset = offset,
                      .color = opt.color,
                      .opacity = opt.opacity,
                      .outline = opt.outline,
                      .fill = opt.fill,
                      .radius = opt.radius,
                      .fixed = opt.fixed,
                      .shader = opt.shader,
                      .uniform = opt.uniform});
}

} // namespace mogu
