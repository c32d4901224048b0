#pragma once

namespace mogu {

// A sub-rectangle of a texture in units of its width and height (0..1).
struct Quad {
    double x = 0;
    double y = 0;
    double w = 1;
    double h = 1;

    // The part `q` of this quad.
    Quad scale(const Quad& q) const { return {x + w * q.x, y + h * q.y, w * q.w, h * q.h}; }
    bool operator==(const Quad&) const = default;
};

inline Quad quad(double x, double y, double w, double h) {
    return {x, y, w, h};
}

} // namespace mogu
