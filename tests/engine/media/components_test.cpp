/*
 * Checks components on game objects in three ways: as named members of an object, as drawn pixels,
 * and over time. An Engine builds objects from components; the tests then act through c<T>() and
 * read back through the object's members, which shows that both reach the same value. The first
 * fixture sets no graphics on its engine, the second gives it one and samples the frame after
 * drawing from the root, and the third advances a virtual clock in milliseconds.
 */
#include "engine/app/engine.h"
#include "engine/core/math_util.h"
#include "engine/core/z.h"
#include "engine/media/components/anchor.h"
#include "engine/media/components/color.h"
#include "engine/media/components/opacity.h"
#include "engine/media/components/outline.h"
#include "engine/media/components/pos.h"
#include "engine/media/components/rect.h"
#include "engine/media/components/render_props.h"
#include "engine/media/components/rotate.h"
#include "engine/media/components/scale.h"
#include "engine/media/gfx_fixture.h"
#include "support/engine_fixture.h"
#include "support/null_platform.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace mogu;

namespace {

class ComponentsTest : public ::testing::Test {
  protected:
    // Must stay above eng: members are initialised in declaration order, and eng's constructor
    // takes platform.
    test::NullPlatform platform;
    Engine eng{platform, {}};
};

// The expected texts pin down a different rounding per component. Positions and angles round
// halves upwards, so -3.5 gives -3 and -44.5 gives -44. Scale keeps at most two decimals and
// opacity one, rect sizes round up (3.2 gives 4), and colour channels and z keep their fraction.
TEST_F(ComponentsTest, InspectTexts) {
    const struct {
        CompPtr comp;
        std::string text;
    } cases[] = {
        {pos(10.5, -3.5), "(11, -3)"},
        {pos(0.4, 2.6), "(0, 3)"},
        {scale(0.8), "(0.8, 0.8)"},
        {scale(1.005, 0.125), "(1, 0.13)"}, // 1.005 is just below the tie; 0.125 is on it
        {scale(Vec2(2, 1.999)), "(2, 2)"},
        {rotate(44.5), "45"},
        {rotate(-44.5), "-44"},
        {color(255, 0, 127.5), "rgb(255, 0, 127.5)"},
        {color(), "rgb(255, 255, 255)"},
        {opacity(0.25), "0.3"},
        {opacity(0.04), "0"},
        {opacity(), "1"},
        {anchor("bot"), "bot"},
        {anchor(Vec2(0.5, -1)), "vec2(0.5, -1)"},
        {rect(3.2, 70), "4, 70"},
        {z(2.5), "2.5"},
    };
    for (const auto& tc : cases) {
        auto o = eng.make({tc.comp});
        auto ins = o->inspect();
        // Fatal on purpose, since the next line indexes ins[0].
        ASSERT_EQ(ins.size(), 1u);
        EXPECT_EQ(ins[0].second, tc.text) << ins[0].first;
    }
    // An outline still has an inspect entry, but one with no text at all, which differs from an
    // empty string.
    EXPECT_EQ(eng.make({outline(10)})->inspect()[0].second, std::nullopt);
}

TEST_F(ComponentsTest, AnchorNeedsAValue) {
    try {
        anchor();
        FAIL() << "anchor() without a value must fail";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Please define an anchor");
    }
}

TEST_F(ComponentsTest, OperationsChangeTheMembersOnTheObject) {
    auto o = eng.add({pos(10, 20), scale(0.5, 1), rotate(30)});
    // One factor multiplies both axes: (0.5, 1) becomes (1, 2).
    o->c<ScaleComp>("scale")->scaleBy(2);
    EXPECT_EQ(o->memberOr<Vec2>("scale", {}), Vec2(1, 2));
    o->c<PosComp>("pos")->moveBy(5, -5);
    EXPECT_EQ(o->memberOr<Vec2>("pos", {}), Vec2(15, 15));
    o->c<PosComp>("pos")->moveTo(Vec2(1, 2));
    EXPECT_EQ(o->memberOr<Vec2>("pos", {}), Vec2(1, 2));
    o->c<RotateComp>("rotate")->rotateBy(15);
    EXPECT_EQ(o->memberOr<double>("angle", 0), 45);
    // worldPos goes through the parent's transform, made when the parent was added:
    // (10, 20) + rotate 30 degrees of (0.5 * 10, 0).
    auto child = o->add({pos(10, 0)});
    // By now the parent itself reads pos (1, 2), scale (1, 2) and angle 45, which would put the
    // child near (8.07, 9.07). The expected y is 20 + 5 * sin 30 = 22.5.
    const Vec2 w = child->c<PosComp>("pos")->worldPos();
    EXPECT_NEAR(w.x, 10 + 5 * std::cos(std::numbers::pi / 6), 1e-9);
    EXPECT_NEAR(w.y, 22.5, 1e-9);
    // Detaching takes the members away.
    o->unuse("scale");
    EXPECT_FALSE(o->has("scale"));
    // The operation's name goes together with the value's name, so neither can be reached through
    // the object after unuse.
    EXPECT_FALSE(o->has("scaleBy"));
}

TEST_F(ComponentsTest, RenderPropsAreReadByNameWhoeverSetThem) {
    auto plain = eng.add({});
    RenderProps none = getRenderProps(*plain);
    EXPECT_FALSE(none.color || none.opacity || none.anchor || none.outline);

    // No component is attached here: the values are plain members, and the string given for the
    // anchor is still read back as an Anchor.
    plain->set("color", rgb(255, 0, 0));
    plain->set("opacity", 0.5);
    plain->set("anchor", "center");
    RenderProps assigned = getRenderProps(*plain);
    EXPECT_EQ(assigned.color, Color(255, 0, 0));
    EXPECT_EQ(assigned.opacity, 0.5);
    EXPECT_EQ(assigned.anchor, Anchor(std::string("center")));

    auto comps = eng.add({color(0, 0, 255), opacity(0.2), anchor("bot"), outline(3)});
    RenderProps fromComps = getRenderProps(*comps);
    EXPECT_EQ(fromComps.color, Color(0, 0, 255));
    EXPECT_EQ(fromComps.opacity, 0.2);
    EXPECT_EQ(fromComps.anchor, Anchor(std::string("bot")));
    // Guards the dereferences below; an unset outline would make them undefined behaviour.
    ASSERT_TRUE(fromComps.outline);
    EXPECT_EQ(fromComps.outline->width, 3);
    EXPECT_EQ(fromComps.outline->color, Color(0, 0, 0));
    // Writing through the object reaches the component.
    comps->set("color", rgb(1, 2, 3));
    EXPECT_EQ(comps->c<ColorComp>("color")->color, Color(1, 2, 3));
    comps->set("anchor", "top"); // a name makes an anchor
    EXPECT_EQ(comps->c<AnchorComp>("anchor")->anchor, Anchor(std::string("top")));
}

} // namespace

namespace mogu::test {
namespace {

// Objects drawn by the real draw pass into the offscreen surface.
class ComponentPixelTest : public GfxTest {
  protected:
    // The GfxTest base is constructed before eng, and eng before this body runs, so both sides
    // exist when they are joined.
    ComponentPixelTest() { eng.setGfx(&gfx); }
    void drawScene() {
        frame([&] { eng.root().draw(); });
    }
    Engine eng{platform, {}};
};

TEST_F(ComponentPixelTest, AssignedColorTintsARect) {
    auto tinted = eng.add({pos(10, 10), rect(20, 20)});
    tinted->set("color", rgb(255, 0, 0));
    eng.add({pos(40, 10), rect(20, 20)});
    drawScene();
    EXPECT_EQ(windowPx(15, 15), kRed);
    EXPECT_EQ(windowPx(45, 15), kWhite);
}

TEST_F(ComponentPixelTest, BottomAnchoredBarGrowsUpFromItsPosition) {
    // The anchor puts pos at the middle of the bottom edge, so the bar spans 515 - 2 to 515 + 2
    // and 105 - 70 to 105.
    auto bar = eng.add({pos(515, 105), rect(4, 70), anchor("bot"), color(0, 0, 255)});
    drawScene();
    // x 513..517, y 35..105: pixels 513..516 and 35..104.
    for (auto [x, y] : {std::pair{513, 35}, {516, 104}, {515, 70}})
        EXPECT_EQ(windowPx(x, y), kBlue) << x << "," << y;
    for (auto [x, y] : {std::pair{512, 70}, {517, 70}, {515, 34}, {515, 105}})
        EXPECT_EQ(windowPx(x, y), kBlack) << x << "," << y;
    // The bottom edge stays at 105 while the top moves to 105 - 35 = 70, so row 70 is the first
    // one inside and row 69 the last one outside.
    bar->set("height", 35);
    drawScene();
    EXPECT_EQ(windowPx(515, 104), kBlue);
    EXPECT_EQ(windowPx(515, 70), kBlue);
    EXPECT_EQ(windowPx(515, 69), kBlack);
}

TEST_F(ComponentPixelTest, ChildrenDrawInTheirParentsSpaceAndHiddenSubtreesDoNot) {
    auto parent = eng.add({pos(100, 100), scale(2)});
    // The parent's scale applies to both offset and size: the corner lands at 100 + 2 * 5 = 110
    // and the side is 2 * 10 = 20, covering pixels 110 to 129.
    parent->add({pos(5, 5), rect(10, 10), color(255, 0, 0)});
    auto hidden = eng.add({pos(300, 300), rect(10, 10)});
    hidden->hidden = true;
    drawScene();
    EXPECT_EQ(windowPx(110, 110), kRed);
    EXPECT_EQ(windowPx(129, 129), kRed);
    EXPECT_EQ(windowPx(130, 120), kBlack);
    EXPECT_EQ(windowPx(109, 120), kBlack);
    EXPECT_EQ(windowPx(305, 305), kBlack);
}

} // namespace
} // namespace mogu::test

namespace mogu::test {
namespace {

// Operations that follow the frame time, driven by the virtual clock.
class ComponentTimeTest : public EngineFixture {
  protected:
    void SetUp() override {
        // GoogleTest calls just the most derived SetUp, so the base's has to be called here,
        // before any frame runs.
        EngineFixture::SetUp();
        frames(2, 16); // past the load screen
    }
};

TEST_F(ComponentTimeTest, MoveAndMoveToStepByFrameTime) {
    auto walker = k().add({pos(0, 0)});
    auto chaser = k().add({pos(0, 0)});
    // Speeds are in units per second: 100 over a 50 ms frame is a step of 5. After ten frames the
    // walker is at 50, while the chaser reaches its target of 10 on the second frame and stops
    // there exactly.
    walker->onUpdate([p = walker->c<PosComp>("pos")] { p->move(100, 0); });
    chaser->onUpdate([p = chaser->c<PosComp>("pos")] { p->moveTo(10, 0, 100); });
    frame(50);
    EXPECT_NEAR(walker->memberOr<Vec2>("pos", {}).x, 5, 1e-9);
    EXPECT_NEAR(chaser->memberOr<Vec2>("pos", {}).x, 5, 1e-9);
    frames(9, 50);
    EXPECT_NEAR(walker->memberOr<Vec2>("pos", {}).x, 50, 1e-9);
    EXPECT_EQ(chaser->memberOr<Vec2>("pos", {}), Vec2(10, 0)); // landed, stays
}

TEST_F(ComponentTimeTest, FadeOutTweensOpacityToZero) {
    auto o = k().add({opacity(1)});
    o->c<OpacityComp>("opacity")->fadeOut(1);
    frames(10, 50);
    // Ten frames of 50 ms are half of the one-second fade. The tolerance allows for one frame's
    // step of 0.05, and the fallback of -1 keeps a missing member from passing as a faded one.
    const double half = o->memberOr<double>("opacity", -1);
    EXPECT_NEAR(half, 0.5, 0.051);
    // Brings the total to 1.1 seconds, past the end of the fade, so the value must be exactly 0.
    frames(12, 50);
    EXPECT_EQ(o->memberOr<double>("opacity", -1), 0);
}

} // namespace
} // namespace mogu::test
