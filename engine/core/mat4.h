#pragma once

#include "engine/core/vec2.h"

#include <array>

namespace mogu {

// 4x4 matrix stored column by column; only its 2D part is used. A point (x, y) maps to
// (m0*x + m4*y + m12, m1*x + m5*y + m13).
class Mat4 {
  public:
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // In place, multiplying on the right.
    Mat4& translate(Vec2 t);
    Mat4& scale(Vec2 s);
    // In place: the 2x2 linear part is multiplied on the left; translation stays.
    Mat4& rotate(double degrees);

    Mat4 mult(const Mat4& o) const;
    Vec2 multVec2(Vec2 p) const {
        return {m[0] * p.x + m[4] * p.y + m[12], m[1] * p.x + m[5] * p.y + m[13]};
    }
    Mat4 invert() const;
    Mat4 clone() const { return *this; }
    bool operator==(const Mat4&) const = default;
};

} // namespace mogu
