#pragma once

#include <string>

namespace mogu {

// Channels 0..255, clamped when made but never rounded.
class Color {
  public:
    double r = 255;
    double g = 255;
    double b = 255;

    Color() = default;
    Color(double r, double g, double b);

    Color mult(const Color& o) const;
    Color lerp(const Color& o, double t) const;
    bool eq(const Color& o) const { return r == o.r && g == o.g && b == o.b; }
    Color clone() const { return *this; }
    std::string toString() const;
    bool operator==(const Color&) const = default;

    // Six hex digits, optionally after "#"; throws on anything else.
    static Color fromHex(std::string_view hex);
};

} // namespace mogu
