/*
 * Measures, maps and intersects the engine's 2D shapes. Mapping and box queries work on corner
 * points, and the collision test runs in two stages. `satAxes` first works out a polygon's edge
 * normals and its extent along each; `satOn` then compares two prepared polygons axis by axis,
 * projecting only the other polygon each time. The overload of `sat` taking polygons does both
 * stages per call, while callers testing one shape many times can keep its prepared arrays.
 */
#include "engine/core/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace mogu {

std::array<Vec2, 4> Rect::points() const {
    return {pos, {pos.x + width, pos.y}, {pos.x + width, pos.y + height}, {pos.x, pos.y + height}};
}

// The result is a polygon because a turned or skewed rectangle no longer fits a position and two
// sizes; corner order is kept.
Polygon Rect::transform(const Mat4& m) const {
    const auto corners = points();
    std::vector<Vec2> pts(corners.begin(), corners.end());
    for (auto& p : pts)
        p = m.multVec2(p);
    return Polygon(std::move(pts));
}

// Squared distance, zero inside. For a 10 by 10 rectangle at the origin and the point (13, 14), dx
// is 3 and dy is 4, giving 25; `distToPoint` gives 5.
double Rect::sdistToPoint(Vec2 p) const {
    const double dx = std::max({pos.x - p.x, 0.0, p.x - (pos.x + width)});
    const double dy = std::max({pos.y - p.y, 0.0, p.y - (pos.y + height)});
    return dx * dx + dy * dy;
}

double Rect::distToPoint(Vec2 p) const {
    return std::sqrt(sdistToPoint(p));
}

// The endpoints may come in either order, so they go through `bounds` to keep width and height
// from turning negative.
Rect Line::bbox() const {
    const std::array<Vec2, 2> pts = points();
    return bounds(pts);
}

Circle Circle::transform(const Mat4& m) const {
    // The determinant of the 2D part is negative for a mirroring matrix, hence the absolute value
    // below. Scaling by 2 and 8 gives 16, so the radius grows fourfold.
    const double det = m.m[0] * m.m[5] - m.m[4] * m.m[1];
    return {m.multVec2(center), radius * std::sqrt(std::abs(det))};
}

double Circle::area() const {
    return std::numbers::pi * radius * radius;
}

Polygon::Polygon(std::vector<Vec2> points) : pts(std::move(points)) {
    // Checks the member, since the parameter has already been moved from.
    if (pts.size() < 3) throw std::runtime_error("Polygons should have at least 3 vertices");
}

Polygon Polygon::transform(const Mat4& m) const {
    Polygon out = *this;
    for (auto& p : out.pts)
        p = m.multVec2(p);
    return out;
}

Rect Polygon::bbox() const {
    return bounds(pts);
}

Rect bounds(std::span<const Vec2> pts) {
    double minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const auto& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect::fromPoints({minX, minY}, {maxX, maxY});
}

// Shoelace sum over the edges, the last one closing back to the first point. Its sign depends on
// the winding, which the absolute value removes.
double Polygon::area() const {
    double total = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2& a = pts[i];
        const Vec2& b = pts[(i + 1) % pts.size()];
        total += a.x * b.y * 0.5;
        total -= b.x * a.y * 0.5;
    }
    return std::abs(total);
}

bool testPolygonPoint(const Polygon& poly, Vec2 p) {
    return testPolygonPoint(std::span<const Vec2>(poly.pts), p);
}

bool testPolygonPoint(std::span<const Vec2> pts, Vec2 p) {
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2& a = pts[i];
        const Vec2& b = pts[j];
        // The height test comes first: it rejects horizontal edges, for which the division would
        // be by zero. Comparing with > at both ends counts a vertex shared by a rising pair of
        // edges once.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

namespace {
template <class Points> SatExtent project(const Points& pts, Vec2 axis) {
    // Inverted infinities let the first point set both ends.
    SatExtent e{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const auto& p : pts) {
        const double d = axis.dot(p);
        e.lo = std::min(e.lo, d);
        e.hi = std::max(e.hi, d);
    }
    return e;
}

// The axis count of a polygon: fixed for a quad, else as many as were prepared.
template <class Points> size_t axisCount(const Points& pts, const SatShape& s) {
    return Points::extent == std::dynamic_extent ? s.axes.size() : pts.size();
}

template <class Points1, class Points2>
std::optional<Vec2> satOn(const Points1& p1, const SatShape& axes1, const Points2& p2,
                          const SatShape& axes2) {
    double best = std::numeric_limits<double>::max();
    Vec2 displacement{0, 0};
    // Each polygon's extent along its own axes is at hand; only the other one is projected.
    const auto tryAxis = [&](Vec2 axis, SatExtent e1, SatExtent e2) {
        // Extents [0, 10] and [8, 20] overlap by 2. Then a is 20 and b is -2, so p1 is pushed by
        // -2 along the axis.
        const double overlap = std::min(e1.hi, e2.hi) - std::max(e1.lo, e2.lo);
        // One axis with a gap proves the shapes apart; touching gives 0 and carries on.
        if (overlap < 0) return false;
        // Strictly less, so on a tie the earlier axis wins, and p1's axes come first.
        if (overlap < std::abs(best)) {
            const double a = e2.hi - e1.lo;
            const double b = e2.lo - e1.hi;
            best = overlap;
            displacement = axis * (std::abs(a) < std::abs(b) ? a : b);
        }
        return true;
    };
    for (size_t i = 0; i < axisCount(p1, axes1); ++i)
        if (!tryAxis(axes1.axes[i], axes1.extents[i], project(p2, axes1.axes[i])))
            return std::nullopt;
    // The extents still go in as p1's, then p2's, so the displacement moves p1 whichever polygon
    // supplied the axis.
    for (size_t i = 0; i < axisCount(p2, axes2); ++i)
        if (!tryAxis(axes2.axes[i], project(p1, axes2.axes[i]), axes2.extents[i]))
            return std::nullopt;
    return displacement;
}
} // namespace

void satAxes(std::span<const Vec2> pts, std::span<Vec2> axes, std::span<SatExtent> extents) {
    for (size_t i = 0; i < pts.size(); ++i) {
        axes[i] = (pts[(i + 1) % pts.size()] - pts[i]).normal().unit();
        extents[i] = project(pts, axes[i]);
    }
}

std::optional<Vec2> sat(const Polygon& p1, const Polygon& p2) {
    std::vector<Vec2> axes1(p1.pts.size()), axes2(p2.pts.size());
    std::vector<SatExtent> extents1(p1.pts.size()), extents2(p2.pts.size());
    satAxes(p1.pts, axes1, extents1);
    satAxes(p2.pts, axes2, extents2);
    return sat(SatShape{p1.pts, axes1, extents1}, SatShape{p2.pts, axes2, extents2});
}

std::optional<Vec2> sat(const SatShape& s1, const SatShape& s2) {
    // Nearly every area is a quad: fixed counts let the loops unroll, with the same
    // arithmetic in the same order.
    using Quad = std::span<const Vec2, 4>;
    // The axis counts are checked too, because the fixed-size path indexes the axes by the number
    // of points.
    if (s1.pts.size() == 4 && s1.axes.size() == 4 && s2.pts.size() == 4 && s2.axes.size() == 4)
        return satOn(Quad(s1.pts.data(), 4), s1, Quad(s2.pts.data(), 4), s2);
    return satOn(s1.pts, s1, s2.pts, s2);
}

} // namespace mogu
