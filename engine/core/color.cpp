/*
 * Builds, mixes and prints colors whose channels are fractional numbers from 0 to 255. Results of
 * mult, lerp, fromHex and hsl2rgb pass through the clamping three-number constructor.
 */
#include "engine/core/color.h"

#include "engine/core/format.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mogu {

namespace {
double clamp255(double v) {
    return std::clamp(v, 0.0, 255.0);
}

// One channel of hsl2rgb: t is the hue shifted for the channel, taken round the circle.
double hueChannel(double p, double q, double t) {
    // Brings t into one turn, so a shifted hue of -0.25 becomes 0.75.
    t -= std::floor(t);
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 1.0 / 2) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

Color::Color(double r, double g, double b) : r(clamp255(r)), g(clamp255(g)), b(clamp255(b)) {}

Color Color::mult(const Color& o) const {
    return {r * o.r / 255, g * o.g / 255, b * o.b / 255};
}

Color Color::lerp(const Color& o, double t) const {
    // A t outside 0 to 1 extrapolates, up to the clamp.
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
}

std::string Color::toString() const {
    return "rgb(" + fmtNum(r) + ", " + fmtNum(g) + ", " + fmtNum(b) + ")";
}

Color Color::fromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    int d[6];
    bool ok = hex.size() == 6;
    // Stops at the first bad digit; the rest of `d` stays unset, but the throw below comes before
    // it is read.
    for (size_t i = 0; ok && i < 6; ++i)
        ok = (d[i] = hexDigit(hex[i])) >= 0;
    if (!ok) throw std::invalid_argument("Invalid hex color: " + std::string(hex));
    return {double(d[0] * 16 + d[1]), double(d[2] * 16 + d[3]), double(d[4] * 16 + d[5])};
}

Color hsl2rgb(double h, double s, double l) {
    if (s == 0) return {l * 255, l * 255, l * 255};
    // q is the highest channel and p the lowest. For h 0, s 1, l 0.5 they are 1 and 0, giving red
    // 255 and green 0.
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return {hueChannel(p, q, h + 1.0 / 3) * 255, hueChannel(p, q, h) * 255,
            hueChannel(p, q, h - 1.0 / 3) * 255};
}

} // namespace mogu
