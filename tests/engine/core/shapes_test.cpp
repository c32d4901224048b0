/*
 * Checks polygon overlap, point tests and measurements on small shapes whose answers can be worked
 * out by hand. `sat` returns the shortest move that takes its first polygon out of the second, or
 * nothing when they are apart, so swapping the arguments flips the sign.
 */
#include "engine/core/shapes.h"

#include <gtest/gtest.h>

using namespace mogu;

namespace {
Polygon square(double x, double y, double side = 10) {
    return Rect({x, y}, side, side).transform(Mat4());
}
} // namespace

TEST(Sat, DisplacementsOfOverlappingAndTouchingSquares) {
    struct Case {
        Vec2 other;
        std::optional<Vec2> expected;
    };
    // With the other square at x = 5 the overlap is 5 along x and 10 along y, so the smaller push
    // wins: (-5, 0). Touching yields a zero vector rather than nullopt, so having a value doesn't
    // mean there is anything to move.
    const Case cases[] = {
        {{5, 0}, Vec2(-5, 0)},     {{0, 5}, Vec2(0, -5)}, {{-5, 0}, Vec2(5, 0)},
        {{0, -5}, Vec2(0, 5)},     {{10, 0}, Vec2(0, 0)}, // sharing an edge: touching
        {{10.5, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        auto d = sat(square(0, 0), square(c.other.x, c.other.y));
        ASSERT_EQ(d.has_value(), c.expected.has_value()) << c.other.toString();
        if (d) {
            EXPECT_NEAR(d->x, c.expected->x, 1e-12) << c.other.toString();
            EXPECT_NEAR(d->y, c.expected->y, 1e-12) << c.other.toString();
        }
    }
}

TEST(Sat, ReversedPairGivesTheOppositeDisplacement) {
    auto d = sat(square(5, 0), square(0, 0));
    ASSERT_TRUE(d);
    EXPECT_NEAR(d->x, 5, 1e-12);
    EXPECT_NEAR(d->y, 0, 1e-12);
}

// A square of side 5 * sqrt(2) turned by 45 degrees around `center`.
Polygon diamond(Vec2 center) {
    return Polygon(
        {center - Vec2(5, 0), center - Vec2(0, 5), center + Vec2(5, 0), center + Vec2(0, 5)});
}

TEST(Sat, SquareAgainstADiamondTriesTheAxesOfBoth) {
    // Reaching 2 into the square's right side: the least push is along x.
    auto d = sat(square(0, 0), diamond({13, 5}));
    ASSERT_TRUE(d);
    // The diamond spans x 8..18 and the square ends at 10, an overlap of 2. Along the diagonals it
    // is 7 / sqrt(2), about 4.95.
    EXPECT_NEAR(d->x, -2, 1e-12);
    EXPECT_NEAR(d->y, 0, 1e-12);
    d = sat(diamond({13, 5}), square(0, 0));
    ASSERT_TRUE(d);
    EXPECT_NEAR(d->x, 2, 1e-12);
    EXPECT_NEAR(d->y, 0, 1e-12);
    // Off the square's corner, boxes overlapping: only the diamond's own axes separate them.
    EXPECT_FALSE(sat(square(0, 0), diamond({13, 13})));
    // Along x + y the square ends at 20 and the diamond starts at 26 - 5 = 21, though their boxes
    // overlap by 2 on both x and y.
    EXPECT_FALSE(sat(diamond({13, 13}), square(0, 0)));
}

TEST(Shapes, PointInPolygonEdgesAndRectCorners) {
    const Polygon r = Rect({10, 20}, 100, 50).transform(Mat4());
    EXPECT_TRUE(testPolygonPoint(r, {10, 20}));
    // The far edges are outside and the near corner is inside, so rectangles laid side by side
    // don't both claim such a point.
    EXPECT_FALSE(testPolygonPoint(r, {110, 20}));
    EXPECT_FALSE(testPolygonPoint(r, {10, 70}));
    EXPECT_TRUE(testPolygonPoint(r, {109.9, 69.9}));
    const auto pts = Rect({1, 2}, 3, 4).points();
    EXPECT_EQ(pts[1], Vec2(4, 2));
    EXPECT_EQ(pts[3], Vec2(1, 6));
}

TEST(Shapes, PolygonNeedsThreePointsAndMeasuresItself) {
    try {
        Polygon p({{0, 0}, {1, 1}});
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Polygons should have at least 3 vertices");
    }
    Polygon tri({{0, 0}, {4, 0}, {0, 3}});
    EXPECT_EQ(tri.area(), 6);
    EXPECT_EQ(tri.bbox(), Rect({0, 0}, 4, 3));
    // The squared distance to the nearest corner, (2, 2), with no root taken; inside the rectangle
    // the distance is 0.
    EXPECT_EQ(Rect({0, 0}, 2, 2).sdistToPoint({5, 6}), 9 + 16);
    EXPECT_EQ(Rect({0, 0}, 2, 2).distToPoint({1, 1}), 0);
}
