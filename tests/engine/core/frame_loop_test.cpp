/*
 * Steps the engine frame by frame with chosen millisecond lengths and checks what one frame does
 * and in which order: input, load screen or update pass, "frameEnd", then quitting. Time is
 * followed through the cases that bend it, such as a hidden window, a frame rate limit, the debug
 * time scale and the error loop. The remaining tests cover the frame rate counter alone and
 * engines built directly on a headless platform, for option errors and pixel density. The load
 * screen takes the first frame, so many tests run one or two frames before they measure.
 */
#include "engine/core/area.h"
#include "engine/core/fps_counter.h"
#include "engine/media/audio/audio_state.h"
#include "engine/media/components/color.h"
#include "engine/media/components/pos.h"
#include "engine/media/components/rect.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace mogu;
using mogu::test::EngineFixture;
using mogu::test::gameOptions;

namespace {

// Timestamps are differences of seconds since the origin, so they round a little.
constexpr double kEps = 1e-9;

class FrameLoop : public EngineFixture {
  protected:
    // Counts "frameEnd" raises on the engine hub.
    void countFrameEnds() {
        // The handler and the fixture each own a share of the counter, so neither can be left with
        // a dangling one, whichever goes first.
        auto n = std::make_shared<int>(0);
        frameEndCount = n;
        k().events().on("frameEnd", [n](const Args&) { ++*n; });
    }
    // Null until countFrameEnds has run; call that before reading it.
    std::shared_ptr<int> frameEndCount;
};

TEST_F(FrameLoop, NoFrameRunsDuringStartUp) {
    EXPECT_EQ(k().numFrames(), 0u);
    EXPECT_TRUE(k().isFirstFrame());
    EXPECT_EQ(k().time(), 0);
}

TEST_F(FrameLoop, FirstFrameMeasuresSinceTimeOrigin) {
    // The clock had already run 100 ms when the engine started.
    platform.advance(100);
    // Builds the engine after the clock has moved. The first frame then measures 100 + 50 = 150
    // ms, and the next one only its own 20 ms.
    start();
    frame(50);
    EXPECT_NEAR(k().dt(), 0.15, kEps);
    EXPECT_NEAR(k().time(), 0.15, kEps);
    EXPECT_EQ(k().numFrames(), 1u);
    frame(20);
    EXPECT_NEAR(k().dt(), 0.02, kEps);
    EXPECT_NEAR(k().time(), 0.17, kEps);
}

TEST_F(FrameLoop, HiddenIntervalIsNotCountedAndDtIsReusedAfterShow) {
    countFrameEnds();
    frames(3, 20);
    std::vector<std::string> seen;
    k().onHide([&] { seen.push_back("hide"); });
    k().onShow([&] { seen.push_back("show"); });
    platform.setVisible(false);
    EXPECT_EQ(seen, std::vector<std::string>{"hide"}); // at once, outside any frame
    // Ten seconds pass here, yet no frame is counted and no "frameEnd" raised.
    frames(5, 2000);
    EXPECT_EQ(k().numFrames(), 3u);
    EXPECT_EQ(*frameEndCount, 3);
    platform.setVisible(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"hide", "show"}));
    frame(30);
    EXPECT_EQ(k().numFrames(), 4u);
    // The first frame after showing takes over the last dt, 0.02 s, rather than its own 30 ms or
    // the hidden ten seconds. It adds nothing to the time, which stays at 3 * 0.02 = 0.06 s.
    EXPECT_NEAR(k().dt(), 0.02, kEps);
    EXPECT_NEAR(k().time(), 0.06, kEps);
    frame(25);
    EXPECT_NEAR(k().dt(), 0.025, kEps);
    EXPECT_NEAR(k().time(), 0.085, kEps);
}

TEST_F(FrameLoop, LoadIsRaisedInTheSecondFrameAndLaterOnLoadRunsAtOnce) {
    int early = 0;
    k().onLoad([&] { ++early; });
    frame();
    EXPECT_FALSE(k().isLoaded()); // the first frame always shows the load screen
    EXPECT_EQ(early, 0);
    frame();
    EXPECT_TRUE(k().isLoaded());
    EXPECT_EQ(early, 1);
    int late = 0;
    k().onLoad([&] { ++late; });
    // Loading is already over, so the handler runs inside the onLoad call itself, with no frame in
    // between.
    EXPECT_EQ(late, 1);
    frames(3);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(FrameLoop, LoadingHandlersReplaceTheBarWhileLoadScreenShows) {
    std::vector<double> progress;
    k().onLoading([&](double p) { progress.push_back(p); });
    frames(3);
    // Only the first frame shows the load screen: nothing is left to load.
    EXPECT_EQ(progress, std::vector<double>{1.0});
}

TEST_F(FrameLoop, FrameEndIsRaisedAfterEachFrameAfterInput) {
    std::string log;
    k().events().on("frameEnd", [&](const Args&) { log += "E"; });
    k().onKeyPress([&](const std::string&) { log += "K"; });
    frame();
    platform.keyDown("a");
    EXPECT_EQ(log, "E"); // input waits for the next frame
    frame();
    frame();
    // The second frame handles the key before it raises its "frameEnd", and the third has no input
    // left.
    EXPECT_EQ(log, "EKEE");
}

TEST_F(FrameLoop, ErrorEndsOnTheErrorLoopForGood) {
    countFrameEnds();
    int keys = 0;
    k().onKeyPress([&](const std::string&) { ++keys; });
    std::vector<std::string> errors;
    k().onError([&](const std::string& m) { errors.push_back(m); });
    k().onLoad([] { throw std::runtime_error("boom"); });
    frame(); // load screen
    frame(); // "load" throws inside the engine frame
    EXPECT_TRUE(k().hasError());
    EXPECT_TRUE(k().audio().context().suspended());
    EXPECT_EQ(*frameEndCount, 1); // the failing frame raises no "frameEnd"
    ASSERT_FALSE(platform.stderrLines().empty());
    EXPECT_EQ(platform.stderrLines().back(), "Error: boom");
    // The failing frame only writes the message to stderr. The onError handlers are first called
    // by the error loop's own frames.
    EXPECT_TRUE(errors.empty());

    frames(3);
    EXPECT_EQ(*frameEndCount, 1);
    // The handlers are called again in each frame of the error loop, so three frames give three
    // calls.
    EXPECT_EQ(errors, std::vector<std::string>(3, "boom"));
    // Handlers on the app hub still hear keys.
    platform.keyDown("x");
    frame();
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(*frameEndCount, 1);
    // The message is written out once, not again with each error frame.
    EXPECT_EQ(platform.stderrLines().size(), 1u);
}

TEST_F(FrameLoop, ErrorLoopMeasuresFromTheLastCallback) {
    k().onLoad([] { throw std::runtime_error("x"); });
    frame(10);
    frame(10);
    // Taken after the failing frame, so the 40 ms below are the only time the error loop adds.
    const double t = k().time();
    frame(40);
    EXPECT_NEAR(k().dt(), 0.04, kEps);
    EXPECT_NEAR(k().time(), t + 0.04, kEps);
}

TEST_F(FrameLoop, MaxFPSHoldsFramesUntilMoreThanItsIntervalGathered) {
    EngineOptions o = gameOptions();
    // Two frames gather 32 ms, just under the 33.3 ms needed; the third makes it 48 ms and the
    // frame runs.
    o.maxFPS = 30; // threshold 1/30 s
    start(o);
    frame(16);
    frame(16);
    EXPECT_EQ(k().numFrames(), 0u);
    frame(16);
    EXPECT_EQ(k().numFrames(), 1u);
    EXPECT_NEAR(k().dt(), 0.048, kEps);
    frame(40);
    EXPECT_EQ(k().numFrames(), 2u);
    // Gathering starts again from zero: the 14.7 ms beyond the limit are not carried over, so dt
    // is 0.04 s.
    EXPECT_NEAR(k().dt(), 0.04, kEps);
}

TEST_F(FrameLoop, DtFollowsTheDebugTimeScaleButTimeDoesNot) {
    // Four steps down from 1 give 0.2. They are handled at the start of the frame and already
    // scale its dt: 16 ms * 0.2 = 3.2 ms.
    for (int i = 0; i < 4; ++i) {
        platform.keyDown("F7");
        platform.keyUp("F7");
    }
    frame(16);
    EXPECT_DOUBLE_EQ(k().debug().timeScale, 0.2);
    EXPECT_NEAR(k().dt(), 0.0032, 1e-12);
    EXPECT_NEAR(k().time(), 0.016, kEps);
}

TEST_F(FrameLoop, HideAndDebugPauseSuspendTheSound) {
    auto suspended = [&] { return k().audio().context().suspended(); };
    platform.setVisible(false);
    EXPECT_TRUE(suspended());
    platform.setVisible(true);
    EXPECT_FALSE(suspended());
    platform.keyDown("F8");
    frame();
    EXPECT_TRUE(k().debug().paused);
    EXPECT_TRUE(suspended());
    // Showing the window does not resume a paused game's sound.
    platform.setVisible(false);
    platform.setVisible(true);
    EXPECT_TRUE(suspended());
    // Let go first, so that the next keyDown is a new press that toggles the pause off.
    platform.keyUp("F8");
    platform.keyDown("F8");
    frame();
    EXPECT_FALSE(k().debug().paused);
    EXPECT_FALSE(suspended());
}

TEST_F(FrameLoop, UpdatePassRunsAfterTheLoadScreenAndNotWhilePaused) {
    countFrameEnds();
    int updates = 0;
    k().root().onUpdate([&] { ++updates; });
    frame();
    EXPECT_EQ(updates, 0); // load screen
    frames(2);
    EXPECT_EQ(updates, 2);
    platform.keyDown("F8");
    frames(2);
    EXPECT_EQ(updates, 2);
    // One load screen frame, two updated and two paused: pausing skips the update pass but neither
    // "frameEnd" nor the clock, which reads 5 * 0.016 = 0.08 s.
    EXPECT_EQ(*frameEndCount, 5);
    EXPECT_NEAR(k().time(), 0.08, kEps);
    // F10 steps one update pass while paused.
    platform.keyDown("F10");
    frame();
    EXPECT_EQ(updates, 3);
}

TEST_F(FrameLoop, QuitStopsAtTheEndOfTheFrameAndRunsCleanupsInOrder) {
    std::string log;
    k().onCleanup([&] { log += "1"; });
    k().onCleanup([&] { log += "2"; });
    k().events().on("frameEnd", [&](const Args&) { log += "E"; });
    frame();
    // Only asks for the end. Nothing happens until the next frame, which still runs in full and
    // raises "frameEnd" before the cleanups.
    k().quit();
    EXPECT_EQ(log, "E");
    frame();
    EXPECT_EQ(log, "EE12");
    frames(3);
    EXPECT_EQ(log, "EE12");
    EXPECT_EQ(k().numFrames(), 2u);
}

TEST_F(FrameLoop, CleanupsStillReadWhereAreasAreOnTheScreen) {
    frames(2);
    const GameObjPtr o = k().add({rect(10, 10), pos(20, 30), area()});
    k().camPos(320, 300);
    frame();
    // Stays empty if the cleanup never runs, which the assertion below would catch.
    std::optional<Polygon> onScreen;
    Vec2 corner;
    k().onCleanup([&] {
        // The same corner is worked out in two ways, by the component and by the engine's
        // toScreen. They agree only if the view that the last frame used can still be read while
        // cleanups run.
        const AreaComp& a = *o->c<AreaComp>("area");
        onScreen = a.screenArea();
        corner = k().toScreen(a.worldArea().pts[0]);
    });
    k().quit();
    frame();
    ASSERT_TRUE(onScreen.has_value());
    EXPECT_EQ(onScreen->pts[0], corner);
}

TEST_F(FrameLoop, FpsIsZeroUntilASecondIsMeasured) {
    // 49 frames of 20 ms make 0.98 s, just short of a second. Two more go past it, which leaves
    // room for rounding, and the mean of 0.02 s gives 50.
    frames(49, 20);
    EXPECT_EQ(k().fps(), 0);
    frames(2, 20);
    EXPECT_EQ(k().fps(), 50);
}

TEST(FPSCounter, UpdatesOncePerSecondWithRoundedMean) {
    FPSCounter c;
    c.tick(0.25);
    c.tick(0.25);
    c.tick(0.25);
    EXPECT_EQ(c.fps, 0);
    c.tick(0.25);
    EXPECT_EQ(c.fps, 4);
    EXPECT_TRUE(c.dts.empty());
    c.tick(2); // 0.5 per second: halves round up
    EXPECT_EQ(c.fps, 1);
    c.tick(0.75);
    c.tick(0.5); // 1.25 s since the last update: mean 0.625 s, 1.6 per second
    EXPECT_EQ(c.fps, 2);
    // The timer restarts at 0, not at the 0.25 s overshoot.
    c.tick(0.875);
    // If the overshoot had been kept, the timer would stand at 1.125 s and the rate would have
    // changed to 1, from 1 / 0.875 rounded.
    EXPECT_EQ(c.fps, 2);
    c.tick(0.125); // mean 0.5 s
    EXPECT_EQ(c.fps, 2);
    EXPECT_TRUE(c.dts.empty());
}

TEST(EngineStartUp, LetterboxAndStretchNeedASize) {
    HeadlessPlatform platform;
    EngineOptions o;
    o.letterbox = true;
    EXPECT_THROW(
        {
            try {
                // EXPECT_THROW looks only at the type, so the message is compared in the catch
                // below and the exception then thrown on.
                Engine e(platform, o);
            } catch (const std::runtime_error& err) {
                EXPECT_STREQ(err.what(), "Letterboxing requires width and height defined.");
                throw;
            }
        },
        std::runtime_error);
    // Switched off so that the stretch check is the one that throws.
    o.letterbox = false;
    o.stretch = true;
    EXPECT_THROW(
        {
            try {
                Engine e(platform, o);
            } catch (const std::runtime_error& err) {
                EXPECT_STREQ(err.what(), "Stretching requires width and height defined.");
                throw;
            }
        },
        std::runtime_error);
}

TEST(EngineStartUp, PixelDensityComesFromTheDrawable) {
    HeadlessOptions po;
    po.density = 1.5;
    HeadlessPlatform platform(po);
    Engine e(platform, gameOptions());
    EXPECT_DOUBLE_EQ(e.pixelDensity(), 1.5);
    EXPECT_EQ(e.viewport(), (ScreenViewport{0, 0, 600, 600}));
    EXPECT_EQ(e.surfaceWidth(), 600);
}

TEST(EngineStartUp, ADensityUnlikeTheDisplaysStillFillsTheWindow) {
    // A game asking for fewer (or more) device pixels than the display has is drawn at that
    // density and shown over the whole window, its mouse where its picture is.
    struct Case {
        double display, option;
        bool sized;
    };
    // The option is below, above or equal to the display's density, with and without a fixed game
    // size.
    for (const Case c : {Case{2, 1, true}, Case{1, 2, true}, Case{1.5, 1, true}, Case{2, 1, false},
                         Case{1, 3, false}, Case{2, 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.display << " " << c.option << " " << c.sized);
        HeadlessPlatform platform(HeadlessOptions{.density = c.display});
        EngineOptions o = gameOptions();
        o.pixelDensity = c.option;
        if (!c.sized) {
            o.width.reset();
            o.height.reset();
        }
        Engine e(platform, o);
        // Red fills the upper left quarter and green the lower right, so the two meet at the
        // centre of the window. A picture scaled or placed wrongly moves that meeting point.
        e.add({rect(300, 300), pos(0, 0), color(255, 0, 0)});
        e.add({rect(300, 300), pos(300, 300), color(0, 255, 0)});
        for (int i = 0; i < 3; ++i) {
            // Waits for background loading first, so the load screen is over well before the
            // pixels are read.
            e.assets().waitIdle();
            platform.step(16);
        }
        // The pixels come back in rows of this many, four bytes each. The lambda scales y by the
        // width too, which holds because the window is square.
        const int w = platform.drawableWidth();
        const auto window = platform.readPixels();
        // A channel of the pixel at a fraction of the window's width and height.
        auto at = [&](double fx, double fy, int channel) {
            const auto x = size_t(fx * w), y = size_t(fy * w);
            return int(window[(y * size_t(w) + x) * 4 + size_t(channel)]);
        };
        // Red and green are sampled near the corners and just either side of the centre, at 0.48
        // and 0.52, so a scale that is off by a few percent already fails.
        EXPECT_EQ(at(0.02, 0.02, 0), 255);
        EXPECT_EQ(at(0.48, 0.48, 0), 255);
        EXPECT_EQ(at(0.52, 0.52, 1), 255);
        EXPECT_EQ(at(0.98, 0.98, 1), 255);
        // The upper right quarter is covered by neither square and must hold no red.
        EXPECT_EQ(at(0.98, 0.02, 0), 0);
        platform.mouseMove({450, 450});
        e.assets().waitIdle();
        platform.step(16);
        // The window point and the game point are the same whatever the two densities are.
        EXPECT_EQ(e.mousePos(), (Vec2{450, 450}));
    }
}

} // namespace
