/*
 * Small numeric helpers for blending, limiting and remapping values and for converting angles;
 * they keep no state.
 */
#include "engine/core/math_util.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mogu {

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
Vec2 lerp(Vec2 a, Vec2 b, double t) {
    return a.lerp(b, t);
}
Color lerp(const Color& a, const Color& b, double t) {
    return a.lerp(b, t);
}

double clamp(double v, double lo, double hi) {
    if (lo > hi) std::swap(lo, hi);
    return std::min(hi, std::max(v, lo));
}

double map(double v, double l1, double h1, double l2, double h2) {
    // h1 must differ from l1. Values outside l1..h1 extrapolate: map(15, 0, 10, 0, 100) is 150.
    return l2 + (v - l1) / (h1 - l1) * (h2 - l2);
}

double mapc(double v, double l1, double h1, double l2, double h2) {
    // clamp orders its bounds, so a descending output range such as 10 to 0 works too.
    return clamp(map(v, l1, h1, l2, h2), l2, h2);
}

double wave(double lo, double hi, double t, const std::function<double(double)>& f) {
    const double ft = f ? f(t) : -std::cos(t);
    // Takes ft from -1..1 to lo..hi; an f that leaves -1..1 overshoots them.
    return lo + (ft + 1) / 2 * (hi - lo);
}

double deg2rad(double d) {
    return d * std::numbers::pi / 180;
}
double rad2deg(double r) {
    return r * 180 / std::numbers::pi;
}

} // namespace mogu
