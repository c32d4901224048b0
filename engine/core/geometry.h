#pragma once

#include "engine/core/shapes.h"
#include "engine/core/vec2.h"

#include <optional>

namespace mogu {

// Tests between shapes. Boundaries count: shapes that only touch intersect. Rects may have
// negative sizes (as `Rect::fromPoints` makes them) and mean the box they span.

// Where two segments cross or touch. Parallel segments, collinear overlapping ones and
// zero-length ones give nothing: they have no single crossing point.
std::optional<Vec2> testLineLine(const Line& a, const Line& b);
bool testRectRect(const Rect& a, const Rect& b);
bool testRectLine(const Rect& r, const Line& l);
// Unlike `testPolygonPoint`, the right and bottom edges are inside too.
bool testRectPoint(const Rect& r, Vec2 p);
// The centre is inside the polygon, or an edge comes within the radius of it.
bool testCirclePolygon(const Circle& c, const Polygon& p);
// Within `kLinePointTolerance` of the segment.
bool testLinePoint(const Line& l, Vec2 p);
// The segment comes within the radius of the centre.
bool testLineCircle(const Line& l, const Circle& c);

// Pixels a point may lie off a segment and still be on it: far below anything visible, far
// above the rounding of points worked out along a segment of the world's size.
inline constexpr double kLinePointTolerance = 1e-6;

} // namespace mogu
