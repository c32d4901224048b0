/*
 * Computes eased progress with stateless formulas and offers them through one name table, which
 * byName searches. Inputs are not clamped, so callers must keep t within 0..1; results of the Back
 * and Elastic curves can still leave that range. The InOut forms with two branches switch at t =
 * 0.5, where both halves must meet at 0.5.
 */
#include "engine/core/easings.h"

#include <cmath>
#include <numbers>

namespace mogu::easings {

namespace {
constexpr double pi = std::numbers::pi;
constexpr double c1 = 1.70158;
constexpr double c2 = c1 * 1.525;
// One more than c1, so that easeInBack ends at c3 - c1 = 1.
constexpr double c3 = c1 + 1;
// Multiplied by t * 10, this gives the sine a period of 0.3 in t; c5 with 20 * t gives 0.225.
constexpr double c4 = 2 * pi / 3;
constexpr double c5 = 2 * pi / 4.5;
} // namespace

double linear(double t) {
    return t;
}
double easeInSine(double t) {
    return 1 - std::cos(t * pi / 2);
}
double easeOutSine(double t) {
    return std::sin(t * pi / 2);
}
double easeInOutSine(double t) {
    return -(std::cos(pi * t) - 1) / 2;
}
double easeInQuad(double t) {
    return t * t;
}
double easeOutQuad(double t) {
    return 1 - (1 - t) * (1 - t);
}
double easeInOutQuad(double t) {
    // At 0.5 the first formula would give 2 * 0.25 and the second gives 1 - 1 / 2, so the curve
    // has no jump.
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
}
double easeInCubic(double t) {
    return t * t * t;
}
double easeOutCubic(double t) {
    return 1 - std::pow(1 - t, 3);
}
double easeInOutCubic(double t) {
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}
double easeInQuart(double t) {
    return t * t * t * t;
}
double easeOutQuart(double t) {
    return 1 - std::pow(1 - t, 4);
}
double easeInOutQuart(double t) {
    return t < 0.5 ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4) / 2;
}
double easeInQuint(double t) {
    return t * t * t * t * t;
}
double easeOutQuint(double t) {
    return 1 - std::pow(1 - t, 5);
}
double easeInOutQuint(double t) {
    return t < 0.5 ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5) / 2;
}
double easeInExpo(double t) {
    // The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to exactly
    // 0.
    return t == 0 ? 0 : std::pow(2, 10 * t - 10);
}
double easeOutExpo(double t) {
    return t == 1 ? 1 : 1 - std::pow(2, -10 * t);
}
double easeInOutExpo(double t) {
    if (t == 0) return 0;
    if (t == 1) return 1;
    return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
}
double easeInCirc(double t) {
    // Beyond t = 1 the root's argument turns negative and the result is NaN.
    return 1 - std::sqrt(1 - t * t);
}
double easeOutCirc(double t) {
    return std::sqrt(1 - (t - 1) * (t - 1));
}
double easeInOutCirc(double t) {
    return t < 0.5 ? (1 - std::sqrt(1 - std::pow(2 * t, 2))) / 2
                   : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
}
double easeInBack(double t) {
    // Dips below 0 before rising: t = 0.5 gives about -0.088.
    return c3 * t * t * t - c1 * t * t;
}
double easeOutBack(double t) {
    // Passes 1 before settling: t = 0.5 gives about 1.088.
    return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
}
double easeInOutBack(double t) {
    return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                   : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
}
double easeInElastic(double t) {
    // The formula leaves a remainder of about -0.0005 at t = 0, so the ends are returned exactly.
    if (t == 0) return 0;
    if (t == 1) return 1;
    return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4);
}
double easeOutElastic(double t) {
    if (t == 0) return 0;
    if (t == 1) return 1;
    return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1;
}
double easeInOutElastic(double t) {
    if (t == 0) return 0;
    if (t == 1) return 1;
    return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                   : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5)) / 2 + 1;
}
double easeOutBounce(double t) {
    // n is d squared, so the first parabola reaches exactly 1 at t = 1 / d. Each later branch
    // shifts t to its own parabola's lowest point and adds that point's height, chosen so that
    // neighbouring arcs meet at 1. Changing one constant alone breaks these joins.
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        // For t = 0.5 the shifted value is -0.125 / d, so the result is 0.015625 + 0.75 =
        // 0.765625.
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}
double easeInBounce(double t) {
    // Runs the out curve backwards and upside down: t = 0.5 gives 1 - 0.765625 = 0.234375.
    return 1 - easeOutBounce(1 - t);
}
double easeInOutBounce(double t) {
    // Each half rescales t to a full 0..1 run and halves the result: t = 0.25 gives 0.234375 / 2.
    return t < 0.5 ? (1 - easeOutBounce(1 - 2 * t)) / 2 : (1 + easeOutBounce(2 * t - 1)) / 2;
}

const std::vector<std::pair<std::string, Easing>>& all() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. An easing left out of this table cannot be found by name.
    static const std::vector<std::pair<std::string, Easing>> table = {
        {"linear", linear},
        {"easeInSine", easeInSine},
        {"easeOutSine", easeOutSine},
        {"easeInOutSine", easeInOutSine},
        {"easeInQuad", easeInQuad},
        {"easeOutQuad", easeOutQuad},
        {"easeInOutQuad", easeInOutQuad},
        {"easeInCubic", easeInCubic},
        {"easeOutCubic", easeOutCubic},
        {"easeInOutCubic", easeInOutCubic},
        {"easeInQuart", easeInQuart},
        {"easeOutQuart", easeOutQuart},
        {"easeInOutQuart", easeInOutQuart},
        {"easeInQuint", easeInQuint},
        {"easeOutQuint", easeOutQuint},
        {"easeInOutQuint", easeInOutQuint},
        {"easeInExpo", easeInExpo},
        {"easeOutExpo", easeOutExpo},
        {"easeInOutExpo", easeInOutExpo},
        {"easeInCirc", easeInCirc},
        {"easeOutCirc", easeOutCirc},
        {"easeInOutCirc", easeInOutCirc},
        {"easeInBack", easeInBack},
        {"easeOutBack", easeOutBack},
        {"easeInOutBack", easeInOutBack},
        {"easeInElastic", easeInElastic},
        {"easeOutElastic", easeOutElastic},
        {"easeInOutElastic", easeInOutElastic},
        {"easeInBounce", easeInBounce},
        {"easeOutBounce", easeOutBounce},
        {"easeInOutBounce", easeInOutBounce},
    };
    return table;
}

Easing byName(const std::string& name) {
    // The match is exact, including case, and callers must check for null before calling the
    // result.
    for (const auto& [n, f] : all())
        if (n == name) return f;
    return nullptr;
}

} // namespace mogu::easings
