/*
 * Measures, normalises, maps and prints 2D vectors, taking and returning angles in degrees.
 */
#include "engine/core/vec2.h"

#include "engine/core/format.h"
#include "engine/core/mat4.h"

#include <cmath>
#include <numbers>

namespace mogu {

double Vec2::len() const {
    return std::sqrt(x * x + y * y);
}

Vec2 Vec2::unit() const {
    const double l = len();
    // A zero vector stays zero instead of dividing into NaN.
    return l == 0 ? Vec2{0, 0} : Vec2{x / l, y / l};
}

double Vec2::angle() const {
    // `atan2` tells all quadrants apart: (0, 1) gives 90, (0, -1) gives -90.
    return std::atan2(y, x) * 180.0 / std::numbers::pi;
}

Vec2 Vec2::transform(const Mat4& m) const {
    return m.multVec2(*this);
}

std::string Vec2::toString() const {
    return "vec2(" + fmtNum(x) + ", " + fmtNum(y) + ")";
}

Vec2 Vec2::fromAngle(double deg) {
    const double r = deg * std::numbers::pi / 180.0;
    return {std::cos(r), std::sin(r)};
}

} // namespace mogu
