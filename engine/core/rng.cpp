#include "engine/core/rng.h"

#include <cmath>

namespace mogu {

double RNG::gen() {
    // volatile keeps the product rounded on its own, whatever the compiler's contraction.
    volatile double product = 1103515245.0 * seed;
    const double sum = product + 12345.0;
    seed = std::fmod(sum, 2147483648.0);
    return seed / 2147483648.0;
}

Vec2 RNG::gen(Vec2 a, Vec2 b) {
    const double x = gen(a.x, b.x);
    const double y = gen(a.y, b.y);
    return {x, y};
}

Color RNG::gen(const Color& a, const Color& b) {
    const double r = gen(a.r, b.r);
    const double g = gen(a.g, b.g);
    const double bl = gen(a.b, b.b);
    return {r, g, bl};
}

} // namespace mogu
