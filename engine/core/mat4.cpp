/*
 * Builds, combines and inverts the matrices that place objects. The in-place methods return the
 * matrix itself so calls can be chained, and their order matters: translation is taken through the
 * linear part present at that moment, while rotation turns that part and leaves the translation
 * alone. Translating, then scaling, then rotating therefore scales along the object's own axes,
 * turns the result and keeps its position.
 */
#include "engine/core/mat4.h"

#include <cmath>
#include <numbers>

namespace mogu {

Mat4& Mat4::translate(Vec2 t) {
    // The offset passes through the current columns: after a scale of 2, translating by (3, 0)
    // adds 6 to m[12].
    m[12] += m[0] * t.x + m[4] * t.y;
    m[13] += m[1] * t.x + m[5] * t.y;
    m[14] += m[2] * t.x + m[6] * t.y;
    m[15] += m[3] * t.x + m[7] * t.y;
    return *this;
}

Mat4& Mat4::scale(Vec2 s) {
    for (int i = 0; i < 4; ++i) {
        // Only the first two columns are scaled, so a translation already made keeps its length.
        m[i] *= s.x;
        m[4 + i] *= s.y;
    }
    return *this;
}

Mat4& Mat4::rotate(double degrees) {
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    // All four values are copied first, since each result needs an old value that another
    // assignment overwrites.
    const double m0 = m[0], m1 = m[1], m4 = m[4], m5 = m[5];
    // After scale (2, 1), a turn of 90 degrees sends (1, 0) to (0, 2): scaled first, then turned.
    // Multiplying on the right instead would give (0, 1).
    m[0] = c * m0 - s * m1;
    m[1] = s * m0 + c * m1;
    m[4] = c * m4 - s * m5;
    m[5] = s * m4 + c * m5;
    return *this;
}

Mat4 Mat4::mult(const Mat4& o) const {
    Mat4 out;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            // Row of this matrix times column of o, so the product applies o to a point first and
            // this matrix second.
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * o.m[col * 4 + k];
            out.m[col * 4 + row] = sum;
        }
    return out;
}

Mat4 Mat4::invert() const {
    // General 4x4 inverse by cofactors; a singular matrix gives the zero matrix.
    const auto& a = m;
    // Filled apart from m, because every cofactor reads the original entries. They are stored
    // already transposed, so dividing by the determinant is all that remains.
    std::array<double, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first stored column of the matrix times the first row of the cofactor table gives the
    // determinant without further products of four terms.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 out;
    // An exact comparison: a scale of 0 on one axis ends here, while a tiny non-zero determinant
    // is still divided by. The zero matrix sends every point to (0, 0).
    if (det == 0) {
        out.m.fill(0);
        return out;
    }
    for (int i = 0; i < 16; ++i)
        out.m[i] = inv[i] / det;
    return out;
}

} // namespace mogu
