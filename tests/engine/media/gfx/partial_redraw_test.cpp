// Frames drawn again only where they changed must show exactly what full redraws show: the
// same scripted scene runs twice, once each way, and every frame's window is compared.
#include "engine/core/fixed.h"
#include "engine/core/z.h"
#include "engine/media/components/color.h"
#include "engine/media/components/opacity.h"
#include "engine/media/components/outline.h"
#include "engine/media/components/pos.h"
#include "engine/media/components/rect.h"
#include "engine/media/components/rotate.h"
#include "engine/media/components/scale.h"
#include "engine/media/gfx/gfx.h"
#include "support/engine_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace mogu;
using mogu::test::EngineFixture;

namespace {

class PartialRedraw : public EngineFixture {
  protected:
    PartialRedraw() = default;
    explicit PartialRedraw(HeadlessOptions platformOptions) : EngineFixture(platformOptions) {}

    // The window after each of `frames` frames of a scene scripted from `seed`.
    std::vector<std::size_t> run(bool whole, unsigned seed, int frames,
                                 EngineOptions options = mogu::test::gameOptions()) {
        partFrames = 0;
        untouchedFrames = 0;
        start(options);
        k().gfx()->setRedrawWhole(whole);
        std::mt19937 rng(seed);
        auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        auto at = [&] { return Vec2(pick(640) - 20, pick(640) - 20); };
        std::vector<GameObjPtr> objs;
        auto addOne = [&] {
            switch (pick(4)) {
            case 0:
                objs.push_back(
                    k().add({pos(at()), rect(10 + pick(200), 10 + pick(120)),
                             color(pick(256), pick(256), pick(256)), opacity(0.2 + pick(5) * 0.2),
                             rotate(pick(4) * 30), z(pick(3))}));
                break;
            case 1:
                objs.push_back(k().add({pos(at()), k().text("Mogu " + std::to_string(pick(99))),
                                        scale(0.5 + pick(3) * 0.5), color(255, 220, 120)}));
                break;
            case 2:
                objs.push_back(k().add({pos(at()), rect(40, 40, {.radius = 8}),
                                        outline(3, Color(20, 200, 20)), fixed()}));
                break;
            default:
                objs.push_back(k().add({pos(at()), rect(600, 30), color(30, 30, 90)}));
                break;
            }
        };
        for (int i = 0; i < 14; ++i)
            addOne();
        std::vector<std::size_t> shots;
        for (int f = 0; f < frames; ++f) {
            // A window hidden and shown again may have lost its pixels.
            if (hideAt && f == hideAt) platform.setVisible(false);
            if (hideAt && f == hideAt + 2) platform.setVisible(true);
            // Some frames change nothing; the rest change one to three things.
            const int changes = pick(4) == 0 ? 0 : 1 + pick(3);
            for (int c = 0; c < changes && !objs.empty(); ++c) {
                GameObj& o = *objs[static_cast<std::size_t>(pick(static_cast<int>(objs.size())))];
                switch (pick(10)) {
                case 0:
                    o.set("pos", at());
                    break;
                case 1:
                    o.set("pos", o.memberOr<Vec2>("pos", {}) + Vec2(0.5, 1.25));
                    break;
                case 2:
                    if (o.has("rotate")) o.set("angle", o.memberOr<double>("angle", 0) + 7);
                    break;
                case 3:
                    o.set("color", Color(pick(256), pick(256), pick(256)));
                    break;
                case 4:
                    if (o.has("opacity")) o.set("opacity", pick(6) * 0.2);
                    break;
                case 5:
                    if (o.has("text"))
                        o.set("text", std::string("Vorlith ") + char('a' + pick(26)));
                    break;
                case 6:
                    o.hidden = !o.hidden;
                    break;
                case 7:
                    o.destroy();
                    std::erase_if(objs, [&o](const GameObjPtr& p) { return p.get() == &o; });
                    break;
                case 8:
                    addOne();
                    break;
                default:
                    if (pick(4) == 0) k().camPos(k().camPos() + Vec2(3, -2));
                    break;
                }
            }
            frame();
            const long long redrawn = k().gfx()->lastRedrawnPixels();
            if (redrawn == 0) ++untouchedFrames;
            if (redrawn > 0 && redrawn < 600LL * 600) ++partFrames;
            const auto px = platform.readPixels();
            shots.push_back(std::hash<std::string_view>{}(
                std::string_view(reinterpret_cast<const char*>(px.data()), px.size())));
        }
        return shots;
    }

    int partFrames = 0;
    int untouchedFrames = 0;
    int hideAt = 0;

    // The runs' backgrounds: the game's black, the checkerboard (no colour), and a colour
    // between steps at half opacity, each cleared its own way where a frame is drawn again.
    static std::vector<std::pair<unsigned, EngineOptions>> backgrounds() {
        EngineOptions checkerboard = mogu::test::gameOptions();
        checkerboard.background.reset();
        EngineOptions between = mogu::test::gameOptions();
        between.background = Color(10.5, 20, 200.25);
        between.backgroundAlpha = 0.5;
        return {{1, mogu::test::gameOptions()},
                {2, mogu::test::gameOptions()},
                {3, mogu::test::gameOptions()},
                {4, checkerboard},
                {5, between}};
    }
};

// A window that keeps its pixels and is presented only where a frame changed it.
class PartialPresent : public PartialRedraw {
  protected:
    PartialPresent() : PartialRedraw(HeadlessOptions{.keepsFrame = true}) {}
};

TEST_F(PartialRedraw, ShowsWhatFullRedrawsShowFrameByFrame) {
    for (const auto& [seed, options] : backgrounds()) {
        const auto partial = run(false, seed, 60, options);
        // The scene must exercise the partial path, or the comparison proves nothing.
        EXPECT_GT(partFrames, 10) << "seed " << seed;
        EXPECT_GT(untouchedFrames, 3) << "seed " << seed;
        const auto whole = run(true, seed, 60, options);
        for (std::size_t f = 0; f < whole.size(); ++f)
            ASSERT_EQ(partial[f], whole[f]) << "seed " << seed << ", frame " << f;
    }
}

TEST_F(PartialPresent, ShowsWhatWholePresentsShowFrameByFrame) {
    hideAt = 30;
    for (const auto& [seed, options] : backgrounds()) {
        const int before = platform.partialPresents();
        const auto partial = run(false, seed, 60, options);
        const int partlyPresented = platform.partialPresents() - before;
        // Whole redraws copy and present the whole window every frame.
        const auto whole = run(true, seed, 60, options);
        EXPECT_EQ(platform.partialPresents() - before, partlyPresented) << "seed " << seed;
        for (std::size_t f = 0; f < whole.size(); ++f)
            ASSERT_EQ(partial[f], whole[f]) << "seed " << seed << ", frame " << f;
        // A copy blended over the window is never partial; the opaque ones must be.
        if (options.backgroundAlpha >= 1) {
            EXPECT_GT(partlyPresented, 10) << "seed " << seed;
        } else {
            EXPECT_EQ(partlyPresented, 0) << "seed " << seed;
        }
    }
}

// A background changed by a draw handler holds from the next frame on, everywhere, also when
// a texture upload earlier in the same frame (new glyphs of a text) had the frame drawn out.
TEST_F(PartialRedraw, BackgroundChangedWhileDrawingCoversTheNextFrame) {
    const Color purple(100, 40, 90);
    for (const bool newGlyphs : {false, true}) {
        start();
        auto label = k().add({pos(20, 20), k().text("ab")});
        bool change = false;
        k().add({z(1)})->onDraw([&] {
            if (change) k().setBackground(purple);
            change = false;
        });
        frames(3);
        change = true;
        if (newGlyphs) label->set("text", std::string("XYZ"));
        frames(2);
        ASSERT_FALSE(change);
        const auto px = platform.readPixels();
        const auto at = [&](int x, int y) {
            const uint8_t* p = px.data() + (static_cast<std::size_t>(y) * 600 + x) * 4;
            return Color(p[0], p[1], p[2]);
        };
        for (const auto& [x, y] : {std::pair{0, 0}, {599, 599}, {300, 300}})
            EXPECT_EQ(at(x, y), purple) << "new glyphs " << newGlyphs << " at " << x << "," << y;
    }
}

// Code that flushes and then draws with the GL directly, for one frame: its pixels are gone
// from the next frame on, as they are when every frame is drawn in full.
TEST_F(PartialRedraw, PixelsDrawnWithTheGlDirectlyLastOnlyTheirFrame) {
    for (const bool whole : {true, false}) {
        start();
        k().gfx()->setRedrawWhole(whole);
        k().add({pos(10, 10), rect(20, 20)});
        bool paint = false;
        k().onDraw([&] {
            if (!paint) return;
            paint = false;
            Gfx& gfx = *k().gfx();
            gfx.flush();
            // A red square cleared into the frame buffer's rows 200..250 from the bottom.
            const auto& gl = gfx.ctx().gl();
            gl.Enable(GL_SCISSOR_TEST);
            gl.Scissor(200, 200, 50, 50);
            gl.ClearColor(1, 0, 0, 1);
            gl.Clear(GL_COLOR_BUFFER_BIT);
            gl.ClearColor(0, 0, 0, 1);
            gl.Disable(GL_SCISSOR_TEST);
        });
        frames(3);
        const auto red = [&] {
            const auto px = platform.readPixels();
            return px[(370 * 600 + 220) * 4] == 255;
        };
        paint = true;
        frame();
        EXPECT_TRUE(red()) << "whole " << whole;
        frame();
        EXPECT_FALSE(red()) << "whole " << whole;
    }
}

} // namespace
