/*
 * Checks matrix, colour, vector and quad arithmetic against values worked out by hand. The matrix
 * tests chain calls into one transform and push a point through it, which pins the order of
 * composition as well as each operation. Results that pass through trigonometry or thirds are
 * compared within a small tolerance.
 */
#include "engine/core/color.h"
#include "engine/core/mat4.h"
#include "engine/core/quad.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace mogu;

namespace {
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}
} // namespace

TEST(Mat4, TranslateScaleRotateComposeOnTheRight) {
    Mat4 m;
    m.translate({10, 20}).scale({2, 3});
    // The scale acts first: (1, 1) becomes (2, 3), then moves to (12, 23). The other order would
    // give (22, 63).
    expectNear(m.multVec2({1, 1}), {12, 23});
    Mat4 r;
    r.translate({100, 0}).rotate(90);
    // Rotation turns clockwise on screen (y down): +x goes to +y.
    expectNear(r.multVec2({1, 0}), {100, 1});
}

TEST(Mat4, RotateLeavesTranslationAndMultipliesLinearPartOnTheLeft) {
    Mat4 m;
    // Composing on the right would turn the point first and give (0, 1).
    m.scale({2, 1}).rotate(90);
    // Left multiplication: R * S, so (1, 0) -> S -> (2, 0) -> R -> (0, 2).
    expectNear(m.multVec2({1, 0}), {0, 2});
    EXPECT_EQ(m.m[12], 0);
}

TEST(Mat4, InvertRoundTrips) {
    Mat4 m;
    // Uneven scales make the inverse differ from a plain reversed turn and move.
    m.translate({5, -7}).rotate(33).scale({1.5, 0.5});
    const Vec2 p{12.25, -3};
    expectNear(m.invert().multVec2(m.multVec2(p)), p);
    expectNear(m.mult(m.invert()).multVec2(p), p);
}

TEST(SharedTypes, ColorClampsWithoutRoundingAndParsesHex) {
    Color c(300, -5, 12.5);
    EXPECT_EQ(c, Color(255, 0, 12.5));
    EXPECT_EQ(Color::fromHex("#ff8000"), Color(255, 128, 0));
    // The leading # is optional and letter case does not matter.
    EXPECT_EQ(Color::fromHex("A0b0C0"), Color(160, 176, 192));
    EXPECT_THROW(Color::fromHex("12345"), std::invalid_argument);
    // Channels multiply as fractions of 255, so 255 * 128 / 255 gives 128.
    EXPECT_EQ(Color(255, 0, 0).mult(Color(128, 255, 255)), Color(128, 0, 0));
}

TEST(SharedTypes, Hsl2RgbFromHueSaturationLightness) {
    struct Case {
        double h, s, l;
        Color rgb;
    };
    // Hue is a fraction of a full turn, not degrees. For (0, 0.5, 0.25) the strongest channel is
    // 0.25 * 1.5 = 0.375, or 95.625, and the others are 0.125, or 31.875.
    const std::vector<Case> cases = {
        {0, 1, 0.5, RED},
        {1.0 / 3, 1, 0.5, GREEN},
        {2.0 / 3, 1, 0.5, BLUE},
        {1.0 / 6, 1, 0.5, YELLOW},
        {5.0 / 6, 1, 0.5, MAGENTA},
        {0.5, 1, 0.5, CYAN},
        {1, 1, 0.5, RED}, // round the circle
        {0.3, 0, 1, WHITE},
        {0.7, 1, 0, BLACK},
        {0, 0, 0.5, Color(127.5, 127.5, 127.5)},
        {0, 1, 0.75, Color(255, 127.5, 127.5)},
        {0, 0.5, 0.25, Color(95.625, 31.875, 31.875)},
        {1.0 / 12, 1, 0.5, Color(255, 127.5, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + " " + std::to_string(c.s) + " " + std::to_string(c.l));
        const Color got = hsl2rgb(c.h, c.s, c.l);
        EXPECT_NEAR(got.r, c.rgb.r, 1e-9);
        EXPECT_NEAR(got.g, c.rgb.g, 1e-9);
        EXPECT_NEAR(got.b, c.rgb.b, 1e-9);
    }
}

TEST(SharedTypes, NamedColorsAndDirections) {
    EXPECT_EQ(RED, Color(255, 0, 0));
    EXPECT_EQ(GREEN, Color(0, 255, 0));
    EXPECT_EQ(BLUE, Color(0, 0, 255));
    EXPECT_EQ(YELLOW, Color(255, 255, 0));
    EXPECT_EQ(MAGENTA, Color(255, 0, 255));
    EXPECT_EQ(CYAN, Color(0, 255, 255));
    EXPECT_EQ(WHITE, Color(255, 255, 255));
    EXPECT_EQ(BLACK, Color(0, 0, 0));
    // y grows downwards on screen.
    EXPECT_EQ(LEFT, Vec2(-1, 0));
    EXPECT_EQ(RIGHT, Vec2(1, 0));
    EXPECT_EQ(UP, Vec2(0, -1));
    EXPECT_EQ(DOWN, Vec2(0, 1));
    EXPECT_EQ(Vec2(10, 10).add(UP.scale(5)), Vec2(10, 5));
}

TEST(SharedTypes, QuadScaleAndVec2Basics) {
    Quad q{0.5, 0, 0.5, 0.5};
    // The argument is relative to q: x is 0.5 + 0.5 * 0.5 = 0.75, and the width is 0.5 * 0.5 =
    // 0.25.
    EXPECT_EQ(q.scale({0.5, 0.5, 0.5, 0.5}), (Quad{0.75, 0.25, 0.25, 0.25}));
    EXPECT_EQ(Vec2(3, 4).len(), 5);
    // A perpendicular, (y, -x), with its length kept.
    EXPECT_EQ(Vec2(1, 2).normal(), Vec2(2, -1));
    EXPECT_NEAR(Vec2(0, 1).angle(), 90, 1e-12);
    EXPECT_EQ(Vec2(0.5, -3).toString(), "vec2(0.5, -3)");
}
