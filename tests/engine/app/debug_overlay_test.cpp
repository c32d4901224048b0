#include "engine/core/area.h"
#include "engine/app/debug_overlay.h"
#include "engine/core/debug/debug_text.h"
#include "engine/media/components/color.h"
#include "engine/media/components/pos.h"
#include "engine/media/components/rect.h"
#include "engine/media/draw/draw.h"
#include "engine/media/gfx/gfx.h"
#include "engine/media/text/format_text.h"
#include "support/engine_fixture.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace mogu;
using mogu::test::EngineFixture;

namespace {

constexpr int kGrey = 200;
// The boxes are black at 0.8 over the grey backdrop.
constexpr int kBoxGrey = 40;

// A grey backdrop under the overlay, so that its boxes show.
class DebugOverlay : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gfx = k().gfx();
        fonts = &k().fonts();
        k().add({rect(600, 600), color(kGrey, kGrey, kGrey)});
        frame(); // the load screen frame
    }

    void press(const std::string& key) {
        platform.keyDown(key);
        platform.keyUp(key);
        frame();
    }
    template <class F> void paint(F&& overlay) {
        gfx->frameStart();
        drawRect(*gfx, {.width = 600, .height = 600, .color = Color(kGrey, kGrey, kGrey)});
        overlay();
        gfx->frameEnd();
        window = platform.readPixels();
    }
    // One engine frame: the scene with the overlay over it.
    void draw(double ms = 16) {
        frame(ms);
        window = platform.readPixels();
    }
    // Red channel of a window pixel (everything here is grey, black or white).
    int px(int x, int y) const { return window[(size_t(y) * 600 + size_t(x)) * 4]; }
    // Whether any pixel of the rectangle is near white (text or icon).
    bool anyBright(int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (px(x, y) > 230) return true;
        return false;
    }
    Vec2 textSize(const std::string& s) {
        TextOptions o;
        o.text = s;
        o.font = std::string("monospace");
        o.size = 16;
        const FormattedText f = formatText(*fonts, o);
        return {f.width, f.height};
    }

    Gfx* gfx = nullptr;
    Fonts* fonts = nullptr;
    std::vector<uint8_t> window;
};

TEST_F(DebugOverlay, NothingIsDrawnByDefault) {
    draw();
    for (auto [x, y] : {std::pair{12, 12}, {575, 24}, {580, 580}, {20, 580}})
        EXPECT_EQ(px(x, y), kGrey) << x << "," << y;
}

TEST_F(DebugOverlay, FpsBoxShowsZeroBeforeASecondHasPassed) {
    press("F1");
    draw();
    const Vec2 t = textSize("FPS: 0");
    EXPECT_EQ(px(12, 12), kBoxGrey);
    EXPECT_EQ(px(8 + int(t.x) + 12, 20), kBoxGrey);
    EXPECT_EQ(px(8 + int(t.x) + 20, 20), kGrey);
    EXPECT_TRUE(anyBright(16, 16, 16 + int(t.x), 32));
    // The box is exactly as wide as "FPS: 0": a two-digit value would widen it.
    EXPECT_EQ(k().debug().fps(), 0);
}

TEST_F(DebugOverlay, InfoBoxOpensAwayFromTheEdges) {
    const Vec2 t = textSize("pos: (0, 0)");
    const int w = int(t.x) + 16, h = int(t.y) + 16;
    struct Case {
        Vec2 at;
        std::pair<int, int> inside, outside;
    };
    const Case cases[] = {
        {{100, 100}, {105, 105}, {95, 105}},                      // right and below
        {{590, 100}, {585, 105}, {595, 105}},                     // near the right edge: left
        {{100, 590}, {105, 585}, {105, 595}},                     // near the bottom: above
        {{600 - double(w), 100}, {595 - w, 105}, {605 - w, 105}}, // touching counts as reaching
    };
    for (const Case& c : cases) {
        paint([&] { drawInspectText(*gfx, *fonts, c.at, "pos: (0, 0)"); });
        EXPECT_EQ(px(c.inside.first, c.inside.second), kBoxGrey) << c.at.x << "," << c.at.y;
        EXPECT_EQ(px(c.outside.first, c.outside.second), kGrey) << c.at.x << "," << c.at.y;
    }
    (void)h;
}

TEST_F(DebugOverlay, InfoBoxDescribesTheHoveredObjectAtTheMouse) {
    k().add({rect(100, 100), color(kGrey, kGrey, kGrey), area(), "charm"});
    platform.mouseMove({50, 40});
    press("F1");
    draw();
    EXPECT_EQ(
        k().debug().infoLines(),
        (std::vector<std::string>{"rect: 100, 100", "color: rgb(200, 200, 200)", "area", "charm"}));
    EXPECT_EQ(px(55, 45), kBoxGrey);
    EXPECT_EQ(px(45, 45), kGrey);
    // Four lines high.
    const Vec2 t = textSize("a\nb\nc\nd");
    EXPECT_EQ(px(55, 40 + int(t.y) + 12), kBoxGrey);
    EXPECT_EQ(px(55, 40 + int(t.y) + 20), kGrey);
    platform.mouseMove({300, 300});
    draw();
    EXPECT_EQ(px(55, 45), kGrey);
}

TEST_F(DebugOverlay, PauseIconAtTheTopRight) {
    press("F8");
    draw();
    // Box 560..592 x 8..40; bars centred at 592 - 32/3 and 592 - 64/3, 16 below the top.
    EXPECT_EQ(px(563, 12), kBoxGrey);
    EXPECT_EQ(px(555, 12), kGrey);
    EXPECT_GT(px(581, 24), 230);
    EXPECT_GT(px(571, 24), 230);
    EXPECT_EQ(px(576, 24), kBoxGrey);
    press("F8");
    draw();
    EXPECT_EQ(px(563, 12), kGrey);
}

TEST_F(DebugOverlay, TimeScaleBadgePointsTheWayTimeGoesAndLeavesAtOne) {
    const double w = textSize("0.8").x, h = textSize("0.8").y;
    // Near the upright side of the slowed first triangle: inside when pointing left, past
    // the narrowing tip region when pointing right.
    const int probeX = int(592 - w - 16 - 4 - 1.5);
    const int probeY = int(592 - 8 - h + 2.5);
    press("F7");
    draw();
    EXPECT_EQ(px(588, 588), kBoxGrey);
    EXPECT_GT(px(probeX, probeY), 230);
    EXPECT_TRUE(anyBright(int(584 - w), int(584 - h), 584, 584));
    press("F9");
    draw();
    EXPECT_EQ(k().debug().timeScale, 1);
    EXPECT_EQ(px(588, 588), kGrey);
    press("F9");
    draw();
    EXPECT_EQ(px(588, 588), kBoxGrey);
    EXPECT_LT(px(probeX, probeY), 100);
}

TEST_F(DebugOverlay, LogEntryIsDrawnInTheFrameItExpiresThenGone) {
    k().debug().log("hello");
    const double made = k().time();
    double before = made;
    int frames = 0;
    while (!k().debug().logEntries().empty() && ++frames < 100) {
        before = k().time();
        draw(100);
        EXPECT_EQ(px(12, 585), kBoxGrey) << "at " << k().time();
    }
    // Removed in the frame in which it reached logTime, after being drawn there.
    EXPECT_LT(before - made, 4);
    EXPECT_GE(k().time() - made, 4);
    draw();
    EXPECT_EQ(px(12, 585), kGrey);
}

TEST_F(DebugOverlay, LogBoxIsWrapWidthWideWithTheTimeGreyAndErrorsPink) {
    k().debug().error("boom");
    draw();
    // 0.6 of the width, plus the padding: 8 + 360 + 16.
    EXPECT_EQ(px(8 + 376 - 3, 585), kBoxGrey);
    EXPECT_EQ(px(8 + 376 + 3, 585), kGrey);
    bool pink = false, timeGrey = false;
    for (int y = 560; y < 584; ++y)
        for (int x = 16; x < 376; ++x) {
            const uint8_t* p = &window[(size_t(y) * 600 + size_t(x)) * 4];
            pink |= p[0] > 220 && p[1] < 30 && p[2] > 100;
            timeGrey |= p[0] > 100 && p[0] < 140 && p[0] == p[1] && p[1] == p[2];
        }
    EXPECT_TRUE(pink);
    EXPECT_TRUE(timeGrey);
    k().debug().showLog = false;
    draw();
    EXPECT_EQ(px(12, 585), kGrey);
}

TEST_F(DebugOverlay, SavesAFrameWithEverythingOn) {
    k().add({pos(300, 250), rect(200, 100), color(120, 30, 30), area(), "charm"});
    platform.mouseMove({420, 300});
    k().debug().log("a message");
    k().debug().error("something failed");
    press("F1");
    press("F7");
    press("F8");
    draw();
    EXPECT_TRUE(platform.savePng(MOGU_BINARY_DIR "/debug_overlay.png"));
}

// The engine's own frame draws the overlay over the scene, with its own renderer and fonts.
class DebugInEngine : public EngineFixture {
  protected:
    std::array<int, 3> px(int x, int y) {
        const auto& w = window;
        const size_t i = (size_t(y) * 600 + size_t(x)) * 4;
        return {w[i], w[i + 1], w[i + 2]};
    }
    void draw() {
        frame();
        window = platform.readPixels();
    }
    std::vector<uint8_t> window;
};

TEST_F(DebugInEngine, InspectShowsOutlinesAndTheHoveredObjectsInfo) {
    frame();
    k().add({pos(100, 100), rect(200, 100), color(0, 128, 0), area()});
    platform.mouseMove({150, 150});
    draw();
    EXPECT_EQ(px(200, 100), (std::array<int, 3>{0, 128, 0}));
    // The lines do not depend on inspect mode being on.
    EXPECT_EQ(k().debug().infoLines().size(), 4u);
    platform.keyDown("F1");
    draw();
    EXPECT_EQ(k().debug().infoLines(),
              (std::vector<std::string>{"pos: (100, 100)", "rect: 200, 100",
                                        "color: rgb(0, 128, 0)", "area"}));
    // The area's outline in blue, the origin's dot in red over it, the box over the rect.
    EXPECT_EQ(px(200, 100), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(px(100, 170), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(px(97, 97), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(px(153, 153), (std::array<int, 3>{0, 26, 0}));
    EXPECT_TRUE(platform.savePng(MOGU_BINARY_DIR "/debug_inspect.png"));
    // Away from the area nothing is described; the outline stays.
    platform.mouseMove({500, 400});
    draw();
    EXPECT_TRUE(k().debug().infoLines().empty());
    EXPECT_EQ(px(153, 153), (std::array<int, 3>{0, 128, 0}));
    EXPECT_EQ(px(200, 100), (std::array<int, 3>{0, 0, 255}));
}

TEST_F(DebugInEngine, HiddenSubtreesGetNoOutlines) {
    frame();
    auto parent = k().add({pos(100, 100)});
    parent->add({pos(50, 50), rect(100, 100), area()});
    platform.keyDown("F1");
    draw();
    EXPECT_EQ(px(200, 150), (std::array<int, 3>{0, 0, 255}));
    parent->hidden = true;
    draw();
    EXPECT_EQ(px(200, 150), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(px(97, 97), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(DebugInEngine, PausedFramesStillCollideAndDraw) {
    frame();
    auto a = k().add({pos(0, 0), rect(50, 50), area()});
    k().add({pos(20, 20), rect(50, 50), area()});
    int collisions = 0;
    a->c<AreaComp>("area")->onCollideUpdate(
        [&](const GameObjPtr&, const Collision&) { ++collisions; });
    platform.keyDown("F8");
    frames(3);
    EXPECT_EQ(collisions, 3);
    window = platform.readPixels();
    EXPECT_EQ(px(10, 10), (std::array<int, 3>{255, 255, 255}));
}

} // namespace
