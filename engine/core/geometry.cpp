/*
 * Intersection tests between segments, rects, circles, polygons and points. Rects are first turned
 * into ordered boxes, and the tests against a segment's thickness or a circle compare squared
 * distances, which avoids square roots. Nothing is stored between calls.
 */
#include "engine/core/geometry.h"

#include <algorithm>
#include <cmath>

namespace mogu {

namespace {
// Squared distance from p to the segment a..b.
double sdistToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const double len2 = d.dot(d);
    // Clamping to 0..1 makes points beyond an end measure to that end. A zero-length segment takes
    // t = 0 and so counts as the point a, with no division by zero.
    const double t = len2 == 0 ? 0 : std::clamp((p - a).dot(d) / len2, 0.0, 1.0);
    const Vec2 off = p - (a + d * t);
    return off.dot(off);
}

struct Box {
    double left, top, right, bottom;
};
Box box(const Rect& r) {
    // A rect at x = 10 with width -4 gives left 6 and right 10.
    return {std::min(r.pos.x, r.pos.x + r.width), std::min(r.pos.y, r.pos.y + r.height),
            std::max(r.pos.x, r.pos.x + r.width), std::max(r.pos.y, r.pos.y + r.height)};
}
} // namespace

std::optional<Vec2> testLineLine(const Line& a, const Line& b) {
    const Vec2 r = a.p2 - a.p1, s = b.p2 - b.p1, q = b.p1 - a.p1;
    double denom = r.cross(s);
    if (denom == 0) return std::nullopt;
    // The parameters along each segment are t / denom and u / denom; comparing the
    // numerators keeps the endpoints exact.
    double t = q.cross(s), u = q.cross(r);
    // Making denom positive lets one pair of range checks serve both directions. For (0,0)-(4,0)
    // and (1,1)-(1,-1), denom -8, t -2, u -4 become 8, 2, 4, and the crossing is at 2/8 of the
    // first segment: (1,0).
    if (denom < 0) {
        denom = -denom;
        t = -t;
        u = -u;
    }
    if (t < 0 || t > denom || u < 0 || u > denom) return std::nullopt;
    return a.p1 + r * (t / denom);
}

bool testRectRect(const Rect& a, const Rect& b) {
    const Box p = box(a), q = box(b);
    return p.left <= q.right && q.left <= p.right && p.top <= q.bottom && q.top <= p.bottom;
}

bool testRectLine(const Rect& r, const Line& l) {
    // Separating axes of a box and a segment: x, y and the segment's normal.
    const Box b = box(r);
    if (std::max(l.p1.x, l.p2.x) < b.left || std::min(l.p1.x, l.p2.x) > b.right ||
        std::max(l.p1.y, l.p2.y) < b.top || std::min(l.p1.y, l.p2.y) > b.bottom)
        return false;
    const Vec2 d = l.p2 - l.p1;
    bool below = false, above = false;
    for (Vec2 corner : {Vec2{b.left, b.top}, Vec2{b.right, b.top}, Vec2{b.right, b.bottom},
                        Vec2{b.left, b.bottom}}) {
        // The sign tells the corner's side of the line. Zero sets both flags, so a line through
        // one corner still touches; a zero-length segment sets both too, leaving the decision to
        // the range check above.
        const double side = d.cross(corner - l.p1);
        below = below || side <= 0;
        above = above || side >= 0;
    }
    return below && above;
}

bool testRectPoint(const Rect& r, Vec2 p) {
    const Box b = box(r);
    return p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom;
}

bool testCirclePolygon(const Circle& c, const Polygon& p) {
    if (testPolygonPoint(p, c.center)) return true;
    const double r2 = c.radius * c.radius;
    // j trails i by one, starting at the last point, so the closing edge is tested as well. With
    // no points the size wraps, but the loop body never runs.
    for (size_t i = 0, j = p.pts.size() - 1; i < p.pts.size(); j = i++)
        if (sdistToSegment(c.center, p.pts[j], p.pts[i]) <= r2) return true;
    return false;
}

bool testLinePoint(const Line& l, Vec2 p) {
    return sdistToSegment(p, l.p1, l.p2) <= kLinePointTolerance * kLinePointTolerance;
}

bool testLineCircle(const Line& l, const Circle& c) {
    return sdistToSegment(c.center, l.p1, l.p2) <= c.radius * c.radius;
}

} // namespace mogu
