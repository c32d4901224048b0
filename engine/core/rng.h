#pragma once

#include "engine/core/color.h"
#include "engine/core/vec2.h"

namespace mogu {

// Linear congruential generator computed in double precision: the product and the sum are
// each rounded to double (they usually exceed 2^53), the remainder is exact. Building it
// in 64-bit integers would give another sequence.
class RNG {
  public:
    explicit RNG(double seed) : seed(seed) {}

    // A number in [0, 1).
    double gen();
    // a + r * (b - a).
    double gen(double a, double b) { return a + gen() * (b - a); }
    Vec2 gen(Vec2 a, Vec2 b);
    Color gen(const Color& a, const Color& b);

    double seed;
};

} // namespace mogu
