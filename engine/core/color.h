#pragma once

#include <string>
#include <string_view>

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

// Hue, saturation and lightness, each 0..1 (a hue of 1 is red again).
Color hsl2rgb(double h, double s, double l);

inline const Color RED{255, 0, 0};
inline const Color GREEN{0, 255, 0};
inline const Color BLUE{0, 0, 255};
inline const Color YELLOW{255, 255, 0};
inline const Color MAGENTA{255, 0, 255};
inline const Color CYAN{0, 255, 255};
inline const Color WHITE{255, 255, 255};
inline const Color BLACK{0, 0, 0};

} // namespace mogu
