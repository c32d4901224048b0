/*
 * Checks how a text component measures, places and recomputes its text on a headless platform. The
 * fixture shares one engine and one font set over a monospaced font, so expected widths are a
 * number of characters times a single advance. Tests create an object, change an input such as its
 * text, scale, font readiness or anchor, and read back the component's size or its layout. Whole
 * layouts are compared as strings built by shown().
 */
#include "engine/core/area.h"
#include "engine/app/engine.h"
#include "engine/media/components/anchor.h"
#include "engine/media/components/color.h"
#include "engine/media/components/opacity.h"
#include "engine/media/components/pos.h"
#include "engine/media/text/text_comp.h"
#include "support/null_platform.h"
#include "test_font.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace mogu {
namespace {

class TextCompTest : public ::testing::Test {
  protected:
    // The engine is built from the platform, so the platform has to stay declared first: members
    // are constructed in declaration order and destroyed in reverse.
    test::NullPlatform platform;
    Engine eng{platform, {}};
    Fonts fonts{testfont::monoBytes()};
    // The cell is rounded up at 64 px and only then scaled to size 30, so this can be fractional;
    // rounding after scaling would give another width.
    const double adv30 = testfont::cellWidth(U'a') * 30.0 / 64; // monospaced

    GameObjPtr add(const std::string& content, TextCompOptions opt) {
        return eng.add({text(fonts, content, std::move(opt))});
    }
};

// A given width is kept whatever the text, while the height counts the wrapped lines at 30 each:
// 60 for two, then 30 once the shorter text fits on one.
TEST_F(TextCompTest, WrapWidthStaysAndHeightFollowsTheLines) {
    TextCompOptions opt;
    opt.size = 30;
    opt.width = 186;
    opt.align = "center";
    auto obj = add("Mogu Weakness: ", opt);
    EXPECT_EQ(obj->memberOr<double>("width", -1), 186);
    EXPECT_EQ(obj->memberOr<double>("height", -1), 60); // two lines in this font
    obj->set("text", std::string("Mogu"));
    EXPECT_EQ(obj->memberOr<double>("width", -1), 186);
    EXPECT_EQ(obj->memberOr<double>("height", -1), 30);
}

// Nothing is drawn between an assignment and its checks, so the new size has to come from the
// assignment itself. The width is that of the longest line, five characters here, and empty text
// has no height at all rather than one empty line.
TEST_F(TextCompTest, AssigningTextLaysOutAtOnce) {
    TextCompOptions opt;
    opt.size = 30;
    auto obj = add("ab", opt);
    auto* comp = obj->c<TextComp>("text");
    ASSERT_NE(comp, nullptr);
    EXPECT_DOUBLE_EQ(comp->width, 2 * adv30);
    EXPECT_EQ(comp->height, 30);
    obj->set("text", std::string("abc\nabcde"));
    EXPECT_DOUBLE_EQ(comp->width, 5 * adv30);
    EXPECT_EQ(comp->height, 60);
    obj->set("text", std::string(""));
    EXPECT_EQ(comp->width, 0);
    EXPECT_EQ(comp->height, 0);
}

TEST_F(TextCompTest, SizesAreInTheObjectsOwnUnits) {
    TextCompOptions opt;
    opt.size = 30;
    auto obj = add("ab", opt);
    // The scale goes in before the text, so the layout run by the text assignment already sees it.
    obj->set("scale", Vec2(2, 0));
    obj->set("text", std::string("abcd"));
    auto* comp = obj->c<TextComp>("text");
    // Four characters take 4 * adv30 on screen; divided by the horizontal scale of 2 that leaves 2
    // * adv30 in the object's units.
    EXPECT_DOUBLE_EQ(comp->width, 2 * adv30);
    EXPECT_EQ(comp->height, 30); // a zero scale counts as 1
}

TEST_F(TextCompTest, DefaultsAndAFontNotReadyYet) {
    bool loaded = false;
    // The check reads the local flag by reference, so flipping it later makes the font ready
    // without touching the object.
    fonts.setLoadedCheck([&] { return loaded; });
    TextCompOptions opt;
    opt.font = "silverFont";
    auto obj = add("hello", opt);
    auto* comp = obj->c<TextComp>("text");
    // No size was given in the options, so this is the default.
    EXPECT_EQ(comp->textSize, 36);
    EXPECT_EQ(comp->width, 0);
    EXPECT_EQ(comp->height, 0);
    fonts.setLookup([&](const std::string& id) -> std::optional<ResolvedFont> {
        if (id != "silverFont") return std::nullopt;
        return fontDataFromBytes("silverFont", testfont::silverBytes());
    });
    loaded = true;
    // The text is not assigned again, so only the draw can pick up the font that has become ready.
    eng.root().draw(); // layout at every draw
    EXPECT_EQ(comp->height, 36);
    EXPECT_GT(comp->width, 0);
    EXPECT_EQ(comp->renderArea(), std::optional<Shape>(Rect({0, 0}, comp->width, 36)));
}

// What a draw would show of a layout.
std::string shown(const FormattedText& f) {
    // The stream keeps its default six significant digits, so smaller differences do not show. Of
    // the scale only x is written; a change to y alone would go unnoticed here.
    std::ostringstream out;
    out << f.width << 'x' << f.height << ' ' << anchorPt(f.opt.anchor).x << ','
        << anchorPt(f.opt.anchor).y;
    for (const auto& c : f.chars)
        out << " [" << c.ch << ' ' << c.pos.x << ',' << c.pos.y << ' ' << c.scale.x << ' '
            << c.color.r << ',' << c.color.g << ',' << c.color.b << ' ' << c.opacity << ']';
    return out.str();
}

// Each input is changed and put back, and the layout has to follow both ways. A stale layout fails
// the first comparison, and one that does not return to its start fails the second.
TEST_F(TextCompTest, AKeptLayoutFollowsEveryInput) {
    TextCompOptions opt;
    opt.size = 30;
    opt.width = 500;
    auto obj = eng.add({text(fonts, "ab\ncd", opt), color(), opacity(), anchor("topleft")});
    auto* comp = obj->c<TextComp>("text");
    const std::string first = shown(comp->layout());
    EXPECT_EQ(shown(comp->layout()), first);
    // The value for false must equal the one the object started with, or the return to the first
    // layout cannot match. Some inputs go through the object's members and others straight into
    // the component's fields, so both routes are covered.
    const std::vector<std::pair<const char*, std::function<void(bool)>>> changes = {
        {"text", [&](bool on) { obj->set("text", std::string(on ? "ab\ncde" : "ab\ncd")); }},
        {"size", [&](bool on) { comp->textSize = on ? 40 : 30; }},
        {"width", [&](bool on) { obj->set("width", on ? 200.0 : 500.0); }},
        {"align", [&](bool on) { comp->align = on ? "right" : "left"; }},
        {"letters", [&](bool on) { comp->letterSpacing = on ? 3 : 0; }},
        {"lines", [&](bool on) { comp->lineSpacing = on ? 5 : 0; }},
        {"color", [&](bool on) { obj->set("color", on ? Color(10, 20, 30) : Color()); }},
        {"opacity", [&](bool on) { obj->set("opacity", on ? 0.5 : 1.0); }},
        {"anchor",
         [&](bool on) { obj->set("anchor", Anchor(std::string(on ? "center" : "topleft"))); }},
    };
    for (const auto& [name, change] : changes) {
        change(true);
        EXPECT_NE(shown(comp->layout()), first) << name;
        change(false);
        EXPECT_EQ(shown(comp->layout()), first) << name;
    }
}

// The callback returns a new offset on each call, so two layouts with no input changed still have
// to differ. Reusing the earlier result would give equal strings.
TEST_F(TextCompTest, TransformsAndStylesAreAskedAtEveryLayout) {
    int calls = 0;
    auto shift = [&](int, const std::string&) {
        ++calls;
        CharTransform t;
        t.pos = Vec2(calls, 0);
        return t;
    };
    TextCompOptions plain;
    plain.transform = shift;
    auto moved = eng.add({text(fonts, "a", plain)});
    const std::string before = shown(moved->c<TextComp>("text")->layout());
    EXPECT_NE(shown(moved->c<TextComp>("text")->layout()), before);

    TextCompOptions styled;
    // The key is the tag name that the text below uses to mark its styled part.
    styled.styles["s"] = shift;
    auto tagged = eng.add({text(fonts, "[s]a[/s]", styled)});
    const std::string once = shown(tagged->c<TextComp>("text")->layout());
    EXPECT_NE(shown(tagged->c<TextComp>("text")->layout()), once);
}

TEST_F(TextCompTest, EveryFormOfAnchorPlacesTheTextAndItsArea) {
    // Where the text is drawn and where it is hit follow the same anchor, however given.
    struct Case {
        const char* how;
        std::function<void(GameObj&)> give;
        // In anchor units, where -1 is the left or top edge, 0 the middle and 1 the right or
        // bottom.
        Vec2 pt;
    };
    const std::vector<Case> cases = {
        {"none", [](GameObj&) {}, {-1, -1}},
        {"component", [](GameObj& o) { o.use(anchor("center")); }, {0, 0}},
        {"assigned name", [](GameObj& o) { o.set("anchor", "center"); }, {0, 0}},
        {"assigned bot", [](GameObj& o) { o.set("anchor", std::string("bot")); }, {0, 1}},
        {"assigned point", [](GameObj& o) { o.set("anchor", Vec2(1, 1)); }, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TextCompOptions opt;
        opt.size = 30;
        auto obj = eng.add({text(fonts, "ab\nabcd", opt), pos(100, 100), area()});
        // The anchor comes after the object is built with its text and area, so both have to take
        // it up late.
        c.give(*obj);
        const FormattedText& laid = obj->c<TextComp>("text")->layout();
        EXPECT_EQ(anchorPt(laid.opt.anchor), c.pt);
        // The drawn block's top-left corner, as the draw puts it, and the area's.
        const double w = 4 * adv30, h = 60;
        // From -1..1 to a share of the size: with h = 60, y = -1 leaves the corner at 100, 0 gives
        // 100 - 30 = 70, and 1 gives 100 - 60 = 40.
        const Vec2 corner(100 - (c.pt.x + 1) * w / 2, 100 - (c.pt.y + 1) * h / 2);
        EXPECT_EQ(Vec2(100, 100) + cornerAnchorOffset(laid.opt.anchor, laid.width, laid.height),
                  corner);
        const Rect box = obj->c<AreaComp>("area")->worldArea().bbox();
        EXPECT_NEAR(box.pos.x, corner.x, 1e-9);
        EXPECT_NEAR(box.pos.y, corner.y, 1e-9);
        EXPECT_NEAR(box.width, w, 1e-9);
        EXPECT_NEAR(box.height, h, 1e-9);
        obj->destroy();
    }
}

} // namespace
} // namespace mogu
