#pragma once

#include "engine/core/color.h"
#include "engine/core/vec2.h"

#include <array>
#include <functional>
#include <string_view>

namespace mogu {

// a + (b - a) * t, per component for Vec2 and per channel (then clamped) for Color.
double lerp(double a, double b, double t);
Vec2 lerp(Vec2 a, Vec2 b, double t);
Color lerp(const Color& a, const Color& b, double t);

// The bounds are swapped first when lo > hi.
double clamp(double v, double lo, double hi);
double map(double v, double l1, double h1, double l2, double h2);
double mapc(double v, double l1, double h1, double l2, double h2);
// lo at t = 0, hi at t = pi, repeating every 2 pi; `f` defaults to t -> -cos t.
double wave(double lo, double hi, double t, const std::function<double(double)>& f = {});
double deg2rad(double d);
double rad2deg(double r);

inline Vec2 vec2() {
    return {0, 0};
}
inline Vec2 vec2(double n) {
    return Vec2(n);
}
inline Vec2 vec2(double x, double y) {
    return {x, y};
}
inline Vec2 vec2(Vec2 v) {
    return v;
}
inline Vec2 vec2(const std::array<double, 2>& l) {
    return {l[0], l[1]};
}

inline Color rgb() {
    return {};
}
inline Color rgb(double r, double g, double b) {
    return {r, g, b};
}
inline Color rgb(const Color& c) {
    return c;
}
inline Color rgb(std::string_view hex) {
    return Color::fromHex(hex);
}
inline Color rgb(const char* hex) {
    return Color::fromHex(hex);
}
inline Color rgb(const std::array<double, 3>& l) {
    return {l[0], l[1], l[2]};
}

} // namespace mogu
