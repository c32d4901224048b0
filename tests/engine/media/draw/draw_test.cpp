/*
 * Checks the immediate-mode draw functions by rendering a frame and sampling single window pixels
 * just inside and just outside each expected edge. Shapes are described by option structs, and the
 * tests cover missing fields, empty sizes, anchors, rotation, outlines, very large polygons and
 * failures in the middle of a call. Unpainted pixels read as black and shapes without a colour as
 * white. Pixels are read after the frame has ended, and the last test needs no graphics because it
 * checks the arc points alone.
 */
#include "engine/media/draw/draw.h"
#include "engine/media/gfx_fixture.h"
#include "engine/media/text/draw_text.h"
#include "engine/media/text/test_font.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>

namespace mogu::test {
namespace {

using DrawTest = GfxTest;

// The Color passed to draw calls; kBlue is what the sampled pixels are compared with.
const Color kBlueColor{0, 0, 255};

TEST_F(DrawTest, MissingRequiredFieldsRaiseTheirMessages) {
    // Where a shape needs several fields, most entries supply some of them, so having one of a
    // pair must not be enough.
    const std::pair<std::function<void()>, std::string> table[] = {
        {[&] { drawUVQuad(gfx, {.width = 1}); },
         R"(drawUVQuad() requires property "width" and "height".)"},
        {[&] { drawTexture(gfx, {}); }, R"(drawTexture() requires property "tex".)"},
        {[&] { drawRect(gfx, {.height = 1}); },
         R"(drawRect() requires property "width" and "height".)"},
        {[&] { drawLine(gfx, {.p1 = Vec2{}}); },
         R"(drawLine() requires properties "p1" and "p2".)"},
        {[&] { drawLines(gfx, {}); }, R"(drawLines() requires property "pts".)"},
        {[&] { drawTriangle(gfx, {.p1 = Vec2{}, .p2 = Vec2{}}); },
         R"(drawTriangle() requires properties "p1", "p2" and "p3".)"},
        {[&] { drawCircle(gfx, {}); }, R"(drawCircle() requires property "radius".)"},
        {[&] { drawEllipse(gfx, {.radiusX = 3}); },
         R"(drawEllipse() requires properties "radiusX" and "radiusY".)"},
        {[&] { drawPolygon(gfx, {}); }, R"(drawPolygon() requires property "pts".)"},
    };
    for (const auto& [call, message] : table) {
        try {
            call();
            // Non-fatal, so the remaining entries still run. An exception of a type other than
            // std::runtime_error is not caught here and fails the whole test.
            ADD_FAILURE() << "no failure for: " << message;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST_F(DrawTest, EmptyShapesDrawNothing) {
    gfx.frameStart();
    drawRect(gfx, {.width = 0, .height = 10});
    drawRect(gfx, {.width = 10, .height = -1});
    drawUVQuad(gfx, {.width = 10, .height = 0});
    drawCircle(gfx, {.radius = 0});
    // A line needs two points and a polygon three, so one point fewer counts as empty and not as
    // an error.
    drawLines(gfx, {.pts = std::vector<Vec2>{{1, 1}}});
    drawPolygon(gfx, {.pts = std::vector<Vec2>{{1, 1}, {2, 2}}});
    gfx.frameEnd();
    // Read after frameEnd, so that the count covers the finished frame.
    EXPECT_EQ(gfx.lastDrawCalls(), 0);
}

TEST_F(DrawTest, BottomAnchoredBarGrowsUpwards) {
    for (double h : {70.0, 35.0}) {
        frame([&] {
            drawRect(gfx, {.width = 4, .height = h, .pos = Vec2{515, 105}, .anchor = "bot"});
        });
        // The top edge is row 35 for the tall bar and row 70 for the short one. Row 80, sampled
        // below, lies beside both of them.
        const int top = 105 - static_cast<int>(h);
        EXPECT_EQ(windowPx(513, top), kWhite) << h;
        EXPECT_EQ(windowPx(516, 104), kWhite) << h;
        EXPECT_EQ(windowPx(512, 80), kBlack) << h;
        EXPECT_EQ(windowPx(517, 80), kBlack) << h;
        EXPECT_EQ(windowPx(514, top - 1), kBlack) << h;
        EXPECT_EQ(windowPx(514, 105), kBlack) << h;
    }
}

TEST_F(DrawTest, CentredQuadAndRotation) {
    frame([&] {
        drawUVQuad(gfx, {.width = 20, .height = 10, .pos = Vec2{50, 50}, .anchor = "center"});
        // Turned a quarter clockwise: 20 wide becomes 20 tall below the origin.
        drawRect(gfx, {.width = 20, .height = 4, .pos = Vec2{200, 200}, .angle = 90});
    });
    // Centring puts the quad at 50 - 10 to 50 + 10 across and 50 - 5 to 50 + 5 down, so the last
    // pixels inside are 59 and 54.
    EXPECT_EQ(windowPx(40, 45), kWhite);
    EXPECT_EQ(windowPx(59, 54), kWhite);
    EXPECT_EQ(windowPx(39, 50), kBlack);
    EXPECT_EQ(windowPx(50, 55), kBlack);
    // The quarter turn about (200, 200) sends the 4-high side to the left, covering x 196 to 199
    // and y 200 to 219. Turning the other way would leave this pixel black.
    EXPECT_EQ(windowPx(197, 219), kWhite);
    EXPECT_EQ(windowPx(201, 205), kBlack);
}

TEST_F(DrawTest, OutlineOnlyRectHasSegmentsAndCornerDots) {
    for (const char* join : {"round", "none"}) {
        frame([&] {
            drawRect(gfx, {.width = 200,
                           .height = 100,
                           .pos = Vec2{100, 100},
                           .outline = Outline{.width = 4, .join = std::string(join)},
                           .fill = false});
        });
        // The outline straddles the edge, half its width on either side: the top edge at y 100
        // covers rows 98 to 101, and the right edge at x 300 covers columns 298 to 301.
        EXPECT_EQ(windowPx(200, 98), kWhite) << join;
        EXPECT_EQ(windowPx(200, 101), kWhite) << join;
        EXPECT_EQ(windowPx(200, 102), kBlack) << join;
        EXPECT_EQ(windowPx(200, 150), kBlack) << join;
        EXPECT_EQ(windowPx(301, 150), kWhite) << join;
        // Only the dot of radius 2 at the corner covers this pixel.
        EXPECT_EQ(windowPx(99, 99), std::string(join) == "none" ? kBlack : kWhite) << join;
    }
}

TEST_F(DrawTest, RoundedRectCutsItsCorners) {
    frame([&] { drawRect(gfx, {.width = 100, .height = 60, .pos = Vec2{10, 10}, .radius = 20}); });
    // The corner's arc has its centre at (30, 30) and radius 20. The middle of this pixel is about
    // 26 away and so cut off, while that of (20, 20) is about 13 away and stays filled.
    EXPECT_EQ(windowPx(11, 11), kBlack);
    EXPECT_EQ(windowPx(108, 68), kBlack);
    EXPECT_EQ(windowPx(30, 11), kWhite);
    EXPECT_EQ(windowPx(60, 40), kWhite);
    EXPECT_EQ(windowPx(20, 20), kWhite);
}

TEST_F(DrawTest, LinesTrianglesAndCircles) {
    frame([&] {
        drawLine(gfx,
                 {.p1 = Vec2{10, 10}, .p2 = Vec2{50, 10}, .width = 4, .color = Color{255, 0, 0}});
        drawTriangle(gfx, {.p1 = Vec2{100, 100}, .p2 = Vec2{140, 100}, .p3 = Vec2{100, 140}});
        drawCircle(gfx, {.radius = 20, .pos = Vec2{300, 300}, .color = Color{0, 0, 255}});
        // This shape combines rotation, rounding, fill and outline for the saved picture; the
        // pixel checks below look at the other three.
        drawRect(gfx, {.width = 160,
                       .height = 80,
                       .pos = Vec2{400, 450},
                       .angle = 20,
                       .anchor = "center",
                       .color = Color{200, 40, 40},
                       .outline = Outline{.width = 6, .color = Color{255, 220, 0}},
                       .radius = 16});
    });
    ASSERT_TRUE(platform.savePng(MOGU_BINARY_DIR "/draw_shapes.png"));
    // Width 4 is centred on y 10, so the line covers rows 8 to 11.
    EXPECT_EQ(windowPx(30, 8), kRed);
    EXPECT_EQ(windowPx(30, 11), kRed);
    EXPECT_EQ(windowPx(30, 12), kBlack);
    EXPECT_EQ(windowPx(105, 105), kWhite);
    // The slanted side runs along x + y = 240, and this point's sum of 270 lies beyond it.
    EXPECT_EQ(windowPx(135, 135), kBlack);
    EXPECT_EQ(windowPx(300, 300), kBlue);
    EXPECT_EQ(windowPx(300, 282), kBlue);
    // Inside the circle's bounding box but about 23 from its centre, so a square drawn in its
    // place would fail here.
    EXPECT_EQ(windowPx(316, 316), kBlack);
}

// A polygon of more points than one batch or 16-bit indices hold (a plotted outline, a
// terrain) still draws whole.
TEST_F(DrawTest, PolygonsOfThousandsOfPointsDrawWhole) {
    // The largest count is above 65536, the number of distinct values a 16-bit index has.
    for (const int n : {4098, 6000, 70000}) {
        SCOPED_TRACE(n);
        std::vector<Vec2> pts;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * i / n;
            pts.push_back({300 + 250 * std::cos(a), 300 + 250 * std::sin(a)});
        }
        frame([&] { drawPolygon(gfx, {.pts = pts}); });
        // Near the rim all round: a part left out cuts a chord off it.
        for (const double deg : {0.0, 45.0, 100.0, 180.0, 230.0, 300.0, 348.5, 359.0}) {
            const double a = deg * std::numbers::pi / 180;
            // Samples the pixel at distance r from the centre in direction a. With y pointing
            // down, growing angles go clockwise on screen.
            const auto at = [&](double r) {
                return windowPx(int(300 + r * std::cos(a)), int(300 + r * std::sin(a)));
            };
            EXPECT_EQ(at(20), kWhite) << deg;
            // The rim is at 250, so these two samples sit 3 inside and 3 outside it. A missing
            // quarter, for example, would leave a chord only about 177 from the centre at its
            // middle.
            EXPECT_EQ(at(247), kWhite) << deg;
            EXPECT_EQ(at(253), kBlack) << deg;
        }
    }
}

TEST_F(DrawTest, OutlinedWholeTurnsFollowTheRimAndSlicesKeepTheirEdges) {
    frame([&] {
        const Outline white{.width = 4, .color = Color{255, 255, 255}};
        drawCircle(gfx,
                   {.radius = 50, .pos = Vec2{150, 150}, .color = kBlueColor, .outline = white});
        // A whole turn that starts elsewhere, and one only outlined.
        drawEllipse(gfx, {.radiusX = 50,
                          .radiusY = 30,
                          .start = 90,
                          .end = 450,
                          .pos = Vec2{400, 150},
                          .color = kBlueColor,
                          .outline = white});
        drawCircle(gfx, {.radius = 50, .pos = Vec2{150, 400}, .outline = white, .fill = false});
        // Runs clockwise from the right, at 0, to straight up, at 270, which leaves the upper
        // right quarter open.
        drawCircle(gfx, {.radius = 50,
                         .start = 0,
                         .end = 270,
                         .pos = Vec2{400, 400},
                         .color = kBlueColor,
                         .outline = white});
    });
    // The rims are drawn...
    EXPECT_EQ(windowPx(199, 150), kWhite);
    // With radius 50 and width 4 the rim lies between 48 and 52 from the centre; this pixel is
    // about 48.5 away.
    EXPECT_EQ(windowPx(150, 101), kWhite);
    EXPECT_EQ(windowPx(400, 179), kWhite);
    EXPECT_EQ(windowPx(101, 400), kWhite);
    // ... with no spoke from the centre to where the arc starts.
    EXPECT_EQ(windowPx(175, 150), kBlue);
    // The ellipse starts at 90 degrees, straight below its centre, so that is where a spoke would
    // show.
    EXPECT_EQ(windowPx(400, 165), kBlue);
    EXPECT_EQ(windowPx(175, 400), kBlack);
    // A slice's straight edges run to its centre.
    EXPECT_EQ(windowPx(425, 400), kWhite);
    EXPECT_EQ(windowPx(400, 375), kWhite);
    // In the open quarter and clear of both straight edges, so neither fill nor outline may reach
    // it.
    EXPECT_EQ(windowPx(415, 385), kBlack);
}

TEST_F(DrawTest, CaughtFailureLeavesTheTransformAsItWas) {
    Fonts fonts{testfont::monoBytes()};
    // Builds the text options so that each table entry can make either the shader or the anchor
    // the failing part.
    auto text = [&](ShaderRef shader, Anchor anchor) {
        TextOptions o;
        o.text = "ab";
        o.pos = Vec2{100, 100};
        o.shader = std::move(shader);
        o.anchor = std::move(anchor);
        drawText(gfx, fonts, o);
    };
    // No shader is registered under any name here, and "middle" names no anchor.
    const std::pair<const char*, std::function<void()>> table[] = {
        {"rect",
         [&] {
             // The position is not zero, so an offset left behind by the failed call would shift
             // what is drawn next.
             drawRect(gfx, {.width = 9, .height = 9, .pos = Vec2{9, 9}, .shader = "x"});
         }},
        {"circle",
         [&] {
             drawCircle(gfx, {.radius = 9, .pos = Vec2{9, 9}, .shader = "x"});
         }},
        {"quad shader",
         [&] {
             drawUVQuad(gfx, {.width = 9, .height = 9, .pos = Vec2{9, 9}, .shader = "x"});
         }},
        {"quad anchor",
         [&] {
             drawUVQuad(gfx, {.width = 9, .height = 9, .pos = Vec2{9, 9}, .anchor = "middle"});
         }},
        {"text shader", [&] { text("x", std::string("topleft")); }},
        {"text anchor", [&] { text({}, std::string("middle")); }},
    };
    for (const auto& [what, call] : table) {
        frame([&] {
            gfx.pushTransform();
            gfx.pushTranslate(300, 300);
            // The exception is caught inside the frame, so drawing goes on with the transform
            // stack as the failed call left it.
            EXPECT_THROW(call(), std::runtime_error) << what;
            // Drawn where it would have been without the failure: at (300, 300).
            drawRect(gfx, {.width = 10, .height = 10});
            // Matches the push above only if the failed call left the stack level. With one extra
            // entry on it, this would remove that entry and keep the translation by 300.
            gfx.popTransform();
            drawRect(gfx, {.width = 10, .height = 10, .pos = Vec2{50, 50}});
        });
        EXPECT_EQ(windowPx(305, 305), kWhite) << what;
        EXPECT_EQ(windowPx(55, 55), kWhite) << what;
        // Where the second rectangle would land if the translation were still in force: 300 + 50
        // gives 350 to 359.
        EXPECT_EQ(windowPx(355, 355), kBlack) << what;
    }
}

TEST(ArcPointsTest, SegmentsOfAtMostEightDegrees) {
    // A full circle: 45 steps plus the closing point.
    const auto full = getArcPts({0, 0}, 4, 4, 0, 360);
    // 360 / 8 is exactly 45 steps, and the closing point repeats the start at (4, 0).
    EXPECT_EQ(full.size(), 46u);
    EXPECT_NEAR(full.back().dist({4, 0}), 0, 1e-12);
    // A quarter: 12 steps of 7.5 degrees around (10, 10).
    const auto quarter = getArcPts({10, 10}, 2, 2, 0, 90);
    // 90 / 8 is 11.25, rounded up to 12 steps so that none exceeds 8 degrees; 12 steps have 13
    // points.
    ASSERT_EQ(quarter.size(), 13u);
    for (std::size_t i = 0; i < quarter.size(); ++i)
        EXPECT_NEAR(quarter[i].angle({10, 10}), 7.5 * i, 1e-9) << i;
    // From 270 to 360 the end wraps to a full turn; the arc still ends exactly there.
    const auto wrapped = getArcPts({10, 10}, 2, 2, 270, 360);
    // With y pointing down, 270 degrees is straight above the centre: (10, 10 - 2).
    EXPECT_NEAR(wrapped.front().dist({10, 8}), 0, 1e-12);
    EXPECT_NEAR(wrapped.back().dist({12, 10}), 0, 1e-12);
    // Neighbours 7.5 degrees apart on radius 2 are 2 * 2 * sin 3.75 degrees, about 0.262, apart.
    // Holding each pair to that rules out a jump anywhere, including the last step to the end
    // point.
    for (std::size_t i = 1; i < wrapped.size(); ++i)
        EXPECT_LE(wrapped[i].dist(wrapped[i - 1]),
                  2 * 2 * std::sin(3.75 * std::numbers::pi / 180) + 1e-12);
}

} // namespace
} // namespace mogu::test
