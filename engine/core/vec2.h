#pragma once

#include <string>

namespace mogu {

class Mat4;

// A point, size, scale factor or direction in drawing-surface pixels (y grows downwards).
class Vec2 {
  public:
    double x = 0;
    double y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(double x, double y) : x(x), y(y) {}
    explicit constexpr Vec2(double n) : x(n), y(n) {}

    Vec2 add(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 sub(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 scale(Vec2 o) const { return {x * o.x, y * o.y}; }
    Vec2 scale(double s) const { return {x * s, y * s}; }
    double dist(Vec2 o) const { return sub(o).len(); }
    double len() const;
    Vec2 unit() const;
    Vec2 normal() const { return {y, -x}; }
    double dot(Vec2 o) const { return x * o.x + y * o.y; }
    double cross(Vec2 o) const { return x * o.y - y * o.x; }
    // Angle in degrees of this vector, or of the vector from `o` to this one.
    double angle() const;
    double angle(Vec2 o) const { return sub(o).angle(); }
    Vec2 lerp(Vec2 o, double t) const { return {x + (o.x - x) * t, y + (o.y - y) * t}; }
    bool eq(Vec2 o) const { return x == o.x && y == o.y; }
    Vec2 clone() const { return *this; }
    Vec2 transform(const Mat4& m) const;
    std::string toString() const;

    Vec2 operator+(Vec2 o) const { return add(o); }
    Vec2 operator-(Vec2 o) const { return sub(o); }
    Vec2 operator*(double s) const { return scale(s); }
    Vec2 operator-() const { return {-x, -y}; }
    bool operator==(const Vec2&) const = default;

    // Unit vector at `deg` degrees.
    static Vec2 fromAngle(double deg);
};

// Unit directions on screen (y grows downwards).
inline constexpr Vec2 LEFT{-1, 0};
inline constexpr Vec2 RIGHT{1, 0};
inline constexpr Vec2 UP{0, -1};
inline constexpr Vec2 DOWN{0, 1};

} // namespace mogu
