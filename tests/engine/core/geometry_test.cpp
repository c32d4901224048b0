#include "engine/core/geometry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>

using namespace mogu;

namespace {
std::string str(const Line& l) {
    return l.p1.toString() + "-" + l.p2.toString();
}
std::string str(const Rect& r) {
    return r.pos.toString() + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}
} // namespace

TEST(Geometry, LineLine) {
    const struct {
        Line a, b;
        std::optional<Vec2> at;
    } cases[] = {
        {{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, Vec2(5, 5)},   // crossing
        {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, Vec2(10, 0)},  // ends meet
        {{{0, 0}, {10, 0}}, {{5, 0}, {5, 10}}, Vec2(5, 0)},     // one ends on the other
        {{{0, 0}, {10, 0}}, {{5, -10}, {5, 10}}, Vec2(5, 0)},   // T through
        {{{0, 0}, {10, 0}}, {{11, -1}, {11, 1}}, std::nullopt}, // past the end
        {{{0, 0}, {10, 0}}, {{5, 0.5}, {5, 10}}, std::nullopt}, // short of it
        {{{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}, std::nullopt},   // parallel
        {{{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}, std::nullopt},   // collinear overlap
        {{{5, 5}, {5, 5}}, {{0, 0}, {10, 10}}, std::nullopt},   // zero length
        {{{3, 7}, {3, 7}}, {{3, 7}, {3, 7}}, std::nullopt},     // both zero length
        {{{0, 0}, {600, 200}}, {{0, 200}, {600, 0}}, Vec2(300, 100)},
    };
    for (const auto& c : cases) {
        for (bool swapped : {false, true}) {
            const auto got = swapped ? testLineLine(c.b, c.a) : testLineLine(c.a, c.b);
            ASSERT_EQ(got.has_value(), c.at.has_value()) << str(c.a) << " " << str(c.b);
            if (got) {
                EXPECT_NEAR(got->x, c.at->x, 1e-12) << str(c.a) << " " << str(c.b);
                EXPECT_NEAR(got->y, c.at->y, 1e-12) << str(c.a) << " " << str(c.b);
            }
        }
    }
}

TEST(Geometry, RectRect) {
    const Rect a({0, 0}, 10, 10);
    const struct {
        Rect b;
        bool hit;
    } cases[] = {
        {Rect({5, 5}, 10, 10), true},   // overlapping
        {Rect({2, 2}, 2, 2), true},     // inside
        {Rect({10, 0}, 5, 5), true},    // sharing an edge
        {Rect({10, 10}, 5, 5), true},   // sharing a corner
        {Rect({10.5, 0}, 5, 5), false}, // apart in x
        {Rect({0, -6}, 5, 5), false},   // apart in y
        {Rect({20, 5}, -10, 2), true},  // negative width reaching back to the edge
        {Rect({20, 5}, -9, 2), false},  // and short of it
        {Rect({5, 5}, 0, 0), true},     // a point inside
        {Rect({-1, 5}, 0, 0), false},   // a point outside
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testRectRect(a, c.b), c.hit) << str(c.b);
        EXPECT_EQ(testRectRect(c.b, a), c.hit) << str(c.b);
    }
}

TEST(Geometry, RectPoint) {
    const Rect r({10, 20}, 100, 50);
    const struct {
        Vec2 p;
        bool in;
    } cases[] = {
        {{10, 20}, true},    {{110, 70}, true},    {{110, 20}, true},  {{60, 45}, true},
        {{9.99, 45}, false}, {{60, 70.01}, false}, {{111, 71}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(testRectPoint(r, c.p), c.in) << c.p.toString();
    // A box given from its far corner is the same box.
    EXPECT_TRUE(testRectPoint(Rect::fromPoints({110, 70}, {10, 20}), {60, 45}));
    EXPECT_TRUE(testRectPoint(Rect({5, 5}, 0, 0), {5, 5}));
    EXPECT_FALSE(testRectPoint(Rect({5, 5}, 0, 0), {5, 5.001}));
}

TEST(Geometry, RectLine) {
    const Rect r({0, 0}, 10, 10);
    const struct {
        Line l;
        bool hit;
    } cases[] = {
        {{{2, 2}, {8, 8}}, true},      // inside
        {{{-5, 5}, {15, 5}}, true},    // straight through
        {{{-5, 5}, {5, 5}}, true},     // one end inside
        {{{-5, 0}, {15, 0}}, true},    // along the top edge
        {{{10, 10}, {20, 20}}, true},  // from the corner outwards
        {{{5, 15}, {15, 5}}, true},    // across the corner
        {{{6, 15}, {15, 6}}, false},   // past the corner, boxes overlapping
        {{{-5, -1}, {15, -1}}, false}, // above
        {{{11, 0}, {11, 10}}, false},  // right of it
        {{{5, 5}, {5, 5}}, true},      // a point inside
        {{{10, 5}, {10, 5}}, true},    // a point on the edge
        {{{12, 5}, {12, 5}}, false},   // a point outside
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testRectLine(r, c.l), c.hit) << str(c.l);
        EXPECT_EQ(testRectLine(r, {c.l.p2, c.l.p1}), c.hit) << str(c.l) << " reversed";
    }
    // A box of no size is a point: hit by a segment through it only.
    EXPECT_TRUE(testRectLine(Rect({0, 0}, 0, 0), {{-5, -5}, {5, 5}}));
    EXPECT_FALSE(testRectLine(Rect({0, 0}, 0, 0), {{-5, -4}, {5, 6}}));
}

TEST(Geometry, LinePoint) {
    const Line l({0, 0}, {30, 10});
    const struct {
        Vec2 p;
        bool on;
    } cases[] = {
        {{0, 0}, true},
        {{30, 10}, true},
        {{15, 5}, true},
        {Vec2(0, 0).lerp({30, 10}, 1.0 / 3), true}, // worked out along it, with rounding
        {{15, 5 + 1e-7}, true},                     // within the tolerance
        {{15, 5 + 1e-5}, false},                    // beyond it
        {{45, 15}, false},                          // on the line, past the end
        {{-3, -1}, false},                          // before the start
    };
    for (const auto& c : cases)
        EXPECT_EQ(testLinePoint(l, c.p), c.on) << c.p.toString();
    EXPECT_TRUE(testLinePoint({{4, 4}, {4, 4}}, {4, 4}));
    EXPECT_FALSE(testLinePoint({{4, 4}, {4, 4}}, {4, 4.001}));
}

TEST(Geometry, LineCircle) {
    const Line l({0, 0}, {10, 0});
    const struct {
        Circle c;
        bool hit;
    } cases[] = {
        {{{5, 3}, 4}, true},     // crossing
        {{{5, 4}, 4}, true},     // touching
        {{{5, 4.01}, 4}, false}, // just apart
        {{{13, 0}, 3}, true},    // touching the end
        {{{13, 1}, 3}, false},   // beyond the end: the end is nearest
        {{{5, 0}, 100}, true},   // the segment inside the circle
        {{{5, 0}, 0}, true},     // a point on it
        {{{5, 1}, 0}, false},    // a point off it
    };
    for (const auto& c : cases)
        EXPECT_EQ(testLineCircle(l, c.c), c.hit) << c.c.center.toString() << " r " << c.c.radius;
    EXPECT_TRUE(testLineCircle({{2, 2}, {2, 2}}, {{2, 5}, 3}));
    EXPECT_FALSE(testLineCircle({{2, 2}, {2, 2}}, {{2, 5}, 2.9}));
}

TEST(Geometry, CirclePolygon) {
    const Polygon tri({{0, 0}, {20, 0}, {0, 20}});
    const struct {
        Circle c;
        bool hit;
    } cases[] = {
        {{{5, 5}, 1}, true},       // inside
        {{{5, 5}, 0}, true},       // centre inside, no radius
        {{{5, 5}, 100}, true},     // around it
        {{{10, -3}, 3}, true},     // touching the top edge
        {{{10, -3}, 2.9}, false},  // just apart
        {{{20, 20}, 14.2}, true},  // reaching the slanted edge (14.14 away)
        {{{20, 20}, 14.1}, false}, // short of it
        {{{20, 0}, 0}, true},      // a point on a corner
        {{{10, 10}, 0}, true},     // a point on the slanted edge
        {{{-1, -1}, 0}, false},    // a point outside
    };
    for (const auto& c : cases)
        EXPECT_EQ(testCirclePolygon(c.c, tri), c.hit)
            << c.c.center.toString() << " r " << c.c.radius;
}

TEST(Shapes, LineAndCircleMeasureThemselves) {
    const Line l({10, 20}, {-5, 4});
    EXPECT_EQ(l.points()[0], Vec2(10, 20));
    EXPECT_EQ(l.points()[1], Vec2(-5, 4));
    EXPECT_EQ(l.bbox(), Rect({-5, 4}, 15, 16));
    EXPECT_EQ(l.clone(), l);
    Mat4 m;
    m.translate({100, 0}).scale({2, 3});
    EXPECT_EQ(l.transform(m), Line({120, 60}, {90, 12}));

    const Circle c({10, 20}, 5);
    EXPECT_EQ(c.bbox(), Rect({5, 15}, 10, 10));
    EXPECT_NEAR(c.area(), 25 * std::numbers::pi, 1e-12);
    EXPECT_EQ(c.clone(), c);
    // Moves, turns and even scales keep it a circle.
    Mat4 r;
    r.translate({100, 100}).rotate(90).scale({2, 2});
    const Circle t = c.transform(r);
    EXPECT_NEAR(t.center.x, 100 - 40, 1e-9);
    EXPECT_NEAR(t.center.y, 100 + 20, 1e-9);
    EXPECT_NEAR(t.radius, 10, 1e-9);
}
