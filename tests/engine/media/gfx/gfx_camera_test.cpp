/*
 * Checks the camera through the place where a 10 x 10 red square at (100, 100) lands in the
 * window, and through the conversions between world and screen. The random source is replaced by a
 * fixed value, which makes the direction of a shake predictable. Tests that move or shake the
 * camera draw a frame before they read pixels or convert points.
 */
#include "engine/media/draw/draw.h"
#include "engine/media/gfx_fixture.h"

#include <cmath>

namespace mogu::test {
namespace {

class CameraTest : public GfxTest {
  protected:
    CameraTest() {
        // Returns the value a test has chosen and counts the requests, so both the angle and the
        // number of draws can be checked.
        gfx.setRandom([this] {
            ++draws;
            return nextRandom;
        });
    }
    void drawnFrame(double dt, bool fixed = false) {
        frame([&] {
            gfx.drawFrame(dt, [&] {
                drawRect(gfx, {.width = 10,
                               .height = 10,
                               .pos = Vec2{100, 100},
                               .color = Color{255, 0, 0},
                               .fixed = fixed});
            });
        });
    }

    double nextRandom = 0;
    int draws = 0;
};

TEST_F(CameraTest, FreshCameraLooksAtTheCentre) {
    EXPECT_EQ(gfx.camPos(), (Vec2{300, 300}));
    EXPECT_EQ(gfx.camScale(), (Vec2{1, 1}));
    EXPECT_EQ(gfx.camRot(), 0);
    drawnFrame(1.0 / 60);
    EXPECT_EQ(gfx.toScreen({100, 100}), (Vec2{100, 100}));
    EXPECT_EQ(windowPx(100, 100), kRed);
}

TEST_F(CameraTest, ShakeOffsetsTheNextFrameByTwelvePixels) {
    gfx.shake();
    nextRandom = 0.25; // 90 degrees: straight down
    drawnFrame(1.0 / 60);
    // Moved down by 12, the square's rows 100 to 109 become 112 to 121; the four probes sit on
    // both sides of each edge.
    EXPECT_EQ(windowPx(100, 111), kBlack);
    EXPECT_EQ(windowPx(100, 112), kRed);
    EXPECT_EQ(windowPx(100, 121), kRed);
    EXPECT_EQ(windowPx(100, 122), kBlack);
    EXPECT_NEAR(gfx.toScreen({100, 100}).dist({100, 112}), 0, 1e-9);
}

TEST_F(CameraTest, FixedDrawsIgnoreTheShake) {
    gfx.shake(12);
    nextRandom = 0; // 0 degrees: to the right
    drawnFrame(1.0 / 60, true);
    EXPECT_EQ(windowPx(100, 100), kRed);
    // A shaken square would cover x 112 to 121 and leave (100, 100) black.
    EXPECT_EQ(windowPx(110, 100), kBlack);
}

TEST_F(CameraTest, ShakeDecaysAndOneRandomValueIsDrawnPerFrame) {
    drawnFrame(1.0 / 60);
    // The value is drawn even when nothing shakes.
    EXPECT_EQ(draws, 1);
    gfx.shake();
    drawnFrame(1.0 / 60);
    // The frame is drawn with the full offset first, then the shake shrinks by the factor 1 - 5 *
    // dt: 12 * 11/12 = 11.
    EXPECT_DOUBLE_EQ(gfx.camera().shake, 12 * (1 - 5.0 / 60));
    for (int i = 1; i < 36; ++i)
        drawnFrame(1.0 / 60);
    // 36 frames since the shake: 12 * (11/12)^36 is about 0.52. One more gives about 0.48.
    EXPECT_GT(gfx.camera().shake, 0.5);
    drawnFrame(1.0 / 60);
    EXPECT_LT(gfx.camera().shake, 0.5);
    // One frame before the shake and 37 after it.
    EXPECT_EQ(draws, 38);
    gfx.resetCamera();
    EXPECT_EQ(gfx.camera().shake, 0);
}

TEST_F(CameraTest, AFrameOfAFifthOfASecondOrLongerEndsTheShake) {
    // A stalled frame (window dragged, machine swapping) must not throw the picture about.
    for (double dt : {0.2, 0.4, 0.5, 1.0, 3.0}) {
        gfx.resetCamera();
        gfx.shake();
        nextRandom = 0;
        drawnFrame(dt);
        // The factor 1 - 5 * dt reaches 0 at 0.2 and would be -1 at 0.4, turning 12 into -12, so
        // longer frames need a floor at zero.
        EXPECT_EQ(gfx.camera().shake, 0) << "dt " << dt;
        drawnFrame(1.0 / 60);
        EXPECT_EQ(gfx.toScreen({100, 100}), (Vec2{100, 100})) << "dt " << dt;
        EXPECT_EQ(windowPx(100, 100), kRed) << "dt " << dt;
        EXPECT_EQ(windowPx(99, 100), kBlack) << "dt " << dt;
    }
}

TEST_F(CameraTest, ToWorldUndoesToScreen) {
    gfx.camPos(100, 50);
    gfx.camScale(2);
    gfx.camRot(30);
    drawnFrame(1.0 / 60);
    // The camera's position maps to the window's centre whatever the scale and rotation.
    EXPECT_NEAR(gfx.toScreen({100, 50}).dist({300, 300}), 0, 1e-9);
    for (Vec2 p : {Vec2{0, 0}, Vec2{123.5, -40}, Vec2{600, 600}})
        EXPECT_NEAR(gfx.toWorld(gfx.toScreen(p)).dist(p), 0, 1e-9) << p.toString();
    // A pure translation round-trips exactly.
    gfx.resetCamera();
    gfx.camPos(250, 320);
    drawnFrame(1.0 / 60);
    EXPECT_EQ(gfx.toWorld(gfx.toScreen({17, 42})), (Vec2{17, 42}));
}

} // namespace
} // namespace mogu::test
