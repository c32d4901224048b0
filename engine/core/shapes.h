#pragma once

#include "engine/core/mat4.h"
#include "engine/core/vec2.h"

#include <array>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace mogu {

class Polygon;

class Rect {
  public:
    Vec2 pos;
    double width = 0;
    double height = 0;

    Rect() = default;
    Rect(Vec2 pos, double width, double height) : pos(pos), width(width), height(height) {}
    static Rect fromPoints(Vec2 p1, Vec2 p2) { return {p1, p2.x - p1.x, p2.y - p1.y}; }

    Vec2 center() const { return {pos.x + width / 2, pos.y + height / 2}; }
    // pos, +(width, 0), +(width, height), +(0, height).
    std::array<Vec2, 4> points() const;
    Polygon transform(const Mat4& m) const;
    Rect bbox() const { return *this; }
    double area() const { return width * height; }
    Rect clone() const { return *this; }
    double sdistToPoint(Vec2 p) const;
    double distToPoint(Vec2 p) const;
    bool operator==(const Rect&) const = default;
};

class Polygon {
  public:
    // Throws "Polygons should have at least 3 vertices" for fewer.
    explicit Polygon(std::vector<Vec2> pts);

    std::vector<Vec2> pts;

    Polygon transform(const Mat4& m) const;
    Rect bbox() const;
    double area() const;
    Polygon clone() const { return *this; }
    bool operator==(const Polygon&) const = default;
};

// A segment from p1 to p2.
class Line {
  public:
    Vec2 p1, p2;

    Line() = default;
    Line(Vec2 p1, Vec2 p2) : p1(p1), p2(p2) {}

    std::array<Vec2, 2> points() const { return {p1, p2}; }
    // A segment stays a segment under any matrix the engine uses.
    Line transform(const Mat4& m) const { return {m.multVec2(p1), m.multVec2(p2)}; }
    Rect bbox() const;
    Line clone() const { return *this; }
    bool operator==(const Line&) const = default;
};

class Circle {
  public:
    Vec2 center;
    double radius = 0;

    Circle() = default;
    Circle(Vec2 center, double radius) : center(center), radius(radius) {}

    // The centre mapped by `m`, the radius scaled by the square root of the matrix's
    // area factor: exact for moves, turns and even scales; an uneven scale, which would
    // make an ellipse, gives the circle of the same area.
    Circle transform(const Mat4& m) const;
    Rect bbox() const { return {center - Vec2{radius, radius}, 2 * radius, 2 * radius}; }
    double area() const;
    Circle clone() const { return *this; }
    bool operator==(const Circle&) const = default;
};

// The shapes an area may have.
using Shape = std::variant<Rect, Polygon>;

// Even-odd crossing test: left and top edges of an unrotated rectangle are inside, right
// and bottom edges outside.
bool testPolygonPoint(const Polygon& poly, Vec2 p);
bool testPolygonPoint(std::span<const Vec2> pts, Vec2 p);

// Separating-axis test: the displacement that moves p1 out of p2, (0, 0) for shapes that
// merely touch, nothing when they are apart.
std::optional<Vec2> sat(const Polygon& p1, const Polygon& p2);

// What `sat` needs of one polygon besides its points, worked out once for a shape tested
// against many others: the unit normal of each edge in edge order (the axes tried for it),
// and the polygon's own extent along each of them. The caller owns the storage.
struct SatExtent {
    double lo, hi;
};
struct SatShape {
    std::span<const Vec2> pts, axes;
    std::span<const SatExtent> extents;
};
// Fills `axes` and `extents`, each as long as `pts`.
void satAxes(std::span<const Vec2> pts, std::span<Vec2> axes, std::span<SatExtent> extents);
// `sat` on polygons given by their points and prepared axes.
std::optional<Vec2> sat(const SatShape& p1, const SatShape& p2);

// The bounding box of a non-empty point list.
Rect bounds(std::span<const Vec2> pts);

} // namespace mogu
