/*
 * Checks random draws, numeric helpers and easing curves against fixed numbers. The generator is
 * tested on its own and then through the engine, where setting a seed makes a run of draws
 * repeatable: a test seeds, draws with `rand`, seeds again and compares `randi` with the
 * rounded-down results. The calls share one running seed, so both passes have to ask in the same
 * order. Many comparisons are exact, so even a reordered floating-point expression can make them
 * fail.
 */
#include "engine/app/engine.h"
#include "engine/core/easings.h"
#include "engine/core/math_util.h"
#include "engine/core/rng.h"
#include "support/null_platform.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <sstream>

using namespace mogu;

// Reference sequences computed independently of this code base.
TEST(RNG, MatchesReferenceSequences) {
    struct Row {
        double seed;
        double draws[6];
        // The state after the sixth draw, which is that draw times 2147483648: for seed 0,
        // 0.67946147918701172 * 2147483648 = 1459132416.
        double finalSeed;
    };
    const Row rows[] = {
        {0,
         {5.7485885918140411e-06, 0.65515404846519232, 0.30481433868408203, 0.63248348236083984,
          0.99588108062744141, 0.67946147918701172},
         1459132416},
        {1,
         {0.51387007813900709, 0.17574131488800049, 0.15525975823402405, 0.14626556634902954,
          0.2847188413143158, 0.92908906936645508},
         1995203584},
        {42,
         {0.58230758970603347, 0.51981866359710693, 0.9149397611618042, 0.69871556758880615,
          0.75308120250701904, 0.68943345546722412},
         1480547072},
        {1765791251000,
         {0.10400390625, 0.086431533098220825, 0.42261451482772827, 0.87068241834640503,
          0.19873142242431641, 0.30577376484870911},
         656644160},
        {1734253200123,
         {0.8675537109375, 0.87586021423339844, 0.89552688598632812, 0.99329566955566406,
          0.14716339111328125, 0.59940913319587708},
         1287221312},
    };
    for (const auto& row : rows) {
        RNG rng(row.seed);
        for (double expected : row.draws)
            EXPECT_EQ(rng.gen(), expected) << "seed " << row.seed;
        EXPECT_EQ(rng.seed, row.finalSeed);
    }
}

// Every randi form is one rounded-down draw, the bare one included: later numbers follow on.
TEST(RNG, RandiDrawsOnceInEachForm) {
    test::NullPlatform platform;
    Engine eng{platform, {}};
    // Seed 42's first six draws (the reference sequence above).
    const double draws[] = {0.58230758970603347, 0.51981866359710693, 0.9149397611618042,
                            0.69871556758880615, 0.75308120250701904, 0.68943345546722412};
    eng.randSeed(42);
    EXPECT_EQ(eng.randi(), 0);
    EXPECT_EQ(eng.rand(), draws[1]);
    // Third draw: 0.9149 * 10 = 9.149, so 9. The next line takes the fourth: 2 + 0.6987 * 9 =
    // 8.288, so 8.
    EXPECT_EQ(eng.randi(10), int(std::floor(draws[2] * 10)));
    EXPECT_EQ(eng.randi(2, 11), int(std::floor(2 + draws[3] * 9)));
    EXPECT_EQ(eng.randi(), 0);
    EXPECT_EQ(eng.rand(), draws[5]);
    // Reading the seed draws nothing: this is the table's final seed for 42, reached after exactly
    // six draws.
    EXPECT_EQ(eng.randSeed(), 1480547072);

    // Vectors and colours: the draws of `rand` with the same arguments, each rounded down.
    for (const double seed : {42.0, 7.0, 1765791251000.0}) {
        eng.randSeed(seed);
        const Vec2 v = eng.rand(Vec2(10, 20), Vec2(20, 40));
        const Vec2 one = eng.rand(Vec2(5, 9));
        const Color c = eng.rand(Color(10, 20, 30), Color(200, 210, 220));
        const Color dark = eng.rand(Color(9, 99, 250));
        // Back to the same seed, so the calls below meet the same draws as those above as long as
        // both lists keep the same order.
        eng.randSeed(seed);
        EXPECT_EQ(eng.randi(Vec2(10, 20), Vec2(20, 40)), Vec2(std::floor(v.x), std::floor(v.y)));
        EXPECT_EQ(eng.randi(Vec2(5, 9)), Vec2(std::floor(one.x), std::floor(one.y)));
        EXPECT_TRUE(eng.randi(Color(10, 20, 30), Color(200, 210, 220))
                        .eq(Color(std::floor(c.r), std::floor(c.g), std::floor(c.b))));
        EXPECT_TRUE(eng.randi(Color(9, 99, 250))
                        .eq(Color(std::floor(dark.r), std::floor(dark.g), std::floor(dark.b))));
    }
}

// Ranges wider than an int (a random id, a seed for another generator) are rounded down
// like any other.
TEST(RNG, RandiRoundsDownRangesBeyondInt) {
    test::NullPlatform platform;
    Engine eng{platform, {}};
    struct Case {
        double a, b;
    };
    // Bounds beyond either end of int, and a last range just two wide that straddles its upper
    // limit, 2147483647.
    const Case cases[] = {
        {0, 3e9}, {0, 4294967296.0}, {-5e9, -4e9}, {-1e12, 1e12}, {2147483647, 2147483649},
    };
    for (const auto& c : cases) {
        eng.randSeed(1765791251000);
        // Rounding goes down, not towards zero: this seed's first draw is 0.10400390625, so
        // -5e9..-4e9 gives -4895996093.75 and the result is -4895996094.
        const double two = std::floor(eng.rand(c.a, c.b));
        const double one = std::floor(eng.rand(c.b));
        eng.randSeed(1765791251000);
        EXPECT_EQ(eng.randi(c.a, c.b), two) << c.a << ".." << c.b;
        EXPECT_EQ(eng.randi(c.b), one) << c.b;
    }
}

TEST(RNG, RangedDrawsStayBelowTheUpperBound) {
    RNG rng(7);
    for (int i = 0; i < 10000; ++i) {
        const double r = rng.gen(0, 360);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 360);
        const int w = int(std::floor(rng.gen(2, 11)));
        ASSERT_GE(w, 2);
        ASSERT_LE(w, 10);
    }
    RNG a(5), b(5);
    const Vec2 v = a.gen(Vec2(10, 20), Vec2(20, 40));
    // Drawn in its own statement because C++ leaves the order of evaluating two constructor
    // arguments open.
    const double x = b.gen(10, 20);
    EXPECT_EQ(v, Vec2(x, b.gen(20, 40))); // x drawn first
}

TEST(MathUtil, NumericHelpers) {
    // The bounds may come in either order.
    EXPECT_EQ(clamp(5, 10, 0), 5);
    EXPECT_EQ(clamp(-1, 0, 2), 0);
    EXPECT_EQ(wave(-4, 4, 0), -4);
    EXPECT_NEAR(wave(-4, 4, std::numbers::pi), 4, 1e-12);
    EXPECT_EQ(map(5, 0, 10, 100, 200), 150);
    // Without the clamp this would be 100 + 5 * 100 = 600.
    EXPECT_EQ(mapc(50, 0, 10, 100, 200), 200);
    EXPECT_EQ(lerp(rgb(0, 0, 0), rgb(255, 255, 255), 2), rgb(255, 255, 255));
    EXPECT_EQ(lerp(vec2(0, 10), vec2(10, 20), 0.5), vec2(5, 15));
    EXPECT_EQ(rgb(300, -5, 12.5), Color(255, 0, 12.5));
    EXPECT_EQ(rgb("#FF0080"), Color(255, 0, 128));
    EXPECT_EQ(vec2(3), Vec2(3, 3));
}

TEST(Easings, EndpointsAndKnownValues) {
    for (const auto& [name, f] : easings::all()) {
        EXPECT_NEAR(f(0), 0, 1e-9) << name;
        EXPECT_NEAR(f(1), 1, 1e-9) << name;
    }
    EXPECT_EQ(easings::all().size(), 31u);
    EXPECT_EQ(easings::easeInOutQuad(0.25), 0.125);
    // 0.5 lies between 1 / 2.75 and 2 / 2.75, so the second bounce applies: 7.5625 * 0.002066 +
    // 0.75 = 0.765625.
    EXPECT_EQ(easings::easeOutBounce(0.5), 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75);
    // About -0.0877: the curve dips below 0 before it rises, so callers can't assume values within
    // 0..1.
    EXPECT_NEAR(easings::easeInBack(0.5), 2.70158 * 0.125 - 1.70158 * 0.25, 1e-15);
    EXPECT_EQ(easings::byName("linear"), &easings::linear);
    // An unknown name gives null, not a default curve.
    EXPECT_EQ(easings::byName("nope"), nullptr);
}
