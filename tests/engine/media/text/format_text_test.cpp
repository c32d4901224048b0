/*
 * Checks the layouts formatText() makes: wrapping, alignment, spacing, styled spans and the use of
 * the glyph atlases. Tests go through layout() or fill TextOptions themselves, then compare the
 * result with positions worked out from the font's measured cell widths. Cells are 64 pixels high,
 * so size 30 scales them by 30 / 64, and a char's position is the centre of its cell.
 */
#include "engine/media/text/format_text.h"
#include "test_font.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace mogu {
namespace {

class FormatText : public ::testing::Test {
  protected:
    Fonts fonts{testfont::monoBytes()};

    // A width of 0 stands for no wrapping in the tests below.
    FormattedText layout(const std::string& text, double size, double width,
                         const std::string& align = "left") {
        TextOptions opt;
        opt.text = text;
        opt.size = size;
        opt.width = width;
        opt.align = align;
        return formatText(fonts, opt);
    }

    // The chars of each line (by vertical position), in order.
    static std::vector<std::string> lines(const FormattedText& t) {
        // The map sorts lines from top to bottom. A line without chars leaves no entry, so empty
        // lines show up in the height alone, and a transform that moves chars vertically would
        // split a line.
        std::map<double, std::string> byY;
        for (const auto& c : t.chars)
            byY[c.pos.y] += c.ch;
        std::vector<std::string> out;
        for (auto& [y, s] : byY)
            out.push_back(s);
        return out;
    }
};

TEST_F(FormatText, CentredLinesMoveByHalfTheirSpareWidth) {
    const double s = 30.0 / 64;
    // Measured in the font rather than written as a number, so the expected positions follow the
    // test font.
    const double adv = testfont::cellWidth(U'M') * s; // a monospaced font: all alike
    // The wrap below relies on ten chars fitting in 186 and eleven not.
    ASSERT_LE(10 * adv, 186);
    ASSERT_GT(11 * adv, 186);
    const auto t = layout("Mogu Weakness: ", 30, 186, "center");
    EXPECT_EQ(t.width, 186);
    EXPECT_EQ(t.height, 60);
    // The space at the break is dropped, but the one after the colon stays and counts towards the
    // second line's width.
    ASSERT_EQ(lines(t), (std::vector<std::string>{"Mogu", "Weakness: "}));
    // Char count and width of each line. `k` runs on across both, since the dropped space has no
    // entry in t.chars: the second line starts at index 4.
    const std::vector<std::pair<int, double>> lineOf = {{4, 4 * adv}, {10, 10 * adv}};
    size_t k = 0;
    for (size_t line = 0; line < lineOf.size(); ++line) {
        const double shift = (186 - lineOf[line].second) / 2;
        for (int i = 0; i < lineOf[line].first; ++i, ++k) {
            const auto& c = t.chars[k];
            EXPECT_DOUBLE_EQ(c.pos.x, shift + i * adv + adv / 2) << c.ch;
            EXPECT_DOUBLE_EQ(c.pos.y, 30.0 * line + 15) << c.ch;
            EXPECT_EQ(c.scale, Vec2(s, s));
            EXPECT_EQ(c.width, testfont::cellWidth(U'M'));
            EXPECT_EQ(c.height, 64);
        }
    }
}

TEST_F(FormatText, GameFontCentresTheWeaknessLine) {
    TextOptions opt;
    opt.text = "Mogu Weakness: ";
    opt.font = fontDataFromBytes("silverFont", testfont::silverBytes());
    opt.size = 30;
    opt.width = 186;
    opt.align = "center";
    const auto t = formatText(fonts, opt);
    const double s = 30.0 / 64;
    double lineWidth = 0;
    // All 15 chars count, the trailing space included, so the centring shift is half of what the
    // whole string leaves free.
    for (char c : *opt.text)
        lineWidth += testfont::cellWidth(c, testfont::silverBytes()) * s;
    ASSERT_LE(lineWidth, 186); // one line in the game's font
    EXPECT_EQ(t.width, 186);
    EXPECT_EQ(t.height, 30);
    ASSERT_EQ(t.chars.size(), 15u);
    double x = (186 - lineWidth) / 2;
    for (const auto& c : t.chars) {
        const double adv = testfont::cellWidth(c.ch[0], testfont::silverBytes()) * s;
        EXPECT_DOUBLE_EQ(c.pos.x, x + adv / 2) << c.ch;
        EXPECT_DOUBLE_EQ(c.pos.y, 15) << c.ch;
        EXPECT_EQ(c.scale, Vec2(0.46875, 0.46875));
        x += adv;
    }
}

TEST_F(FormatText, UnwrappedTextIsAsWideAsItsWidestLine) {
    const int m = testfont::cellWidth(U'm');
    TextOptions opt;
    opt.text = "mm\nmmm";
    opt.letterSpacing = 5;
    opt.lineSpacing = 4;
    const auto t = formatText(fonts, opt);
    // Spacing goes between chars, not after the last: three chars have two gaps, which adds 10.
    // The line break itself yields no char, hence five entries for six source characters.
    EXPECT_EQ(t.width, 3 * m + 2 * 5);
    EXPECT_EQ(t.height, 64 + 4 + 64);
    ASSERT_EQ(t.chars.size(), 5u);
    EXPECT_EQ(t.chars[1].pos, Vec2(m + 5 + m / 2.0, 32));
    // The second line starts at 64 + 4 = 68, and its centre is 32 further down, at 100.
    EXPECT_EQ(t.chars[2].pos, Vec2(m / 2.0, 64 + 4 + 32));
}

TEST_F(FormatText, RightAlignmentExcludesTheLastLetterSpacing) {
    const int m = testfont::cellWidth(U'm');
    TextOptions opt;
    opt.text = "m\nmmm";
    opt.align = "right";
    opt.letterSpacing = 6;
    const auto t = formatText(fonts, opt);
    // Two gaps of 6 make the block 3 * m + 12 wide. Char 0 is the whole first line and char 3 ends
    // the second, so both must have their right edge there; counting a gap after the last char
    // would put them 6 pixels short.
    EXPECT_DOUBLE_EQ(t.chars[0].pos.x, (3 * m + 12) - m / 2.0);
    EXPECT_DOUBLE_EQ(t.chars[3].pos.x, (3 * m + 12) - m / 2.0);
}

TEST_F(FormatText, WrapRules) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // At size 30 five chars fit in 100 and six do not.
    const double adv = testfont::cellWidth(U'a') * 30.0 / 64;
    ASSERT_LE(5 * adv, 100);
    ASSERT_GT(6 * adv, 100);
    // In the fourth case "a b c" fills the line and the next space crosses the edge. The break
    // goes back to the space before "c", so "c" starts line two; the same happens again at "e".
    const std::vector<Case> cases = {
        {"ab cdef", {"ab", "cdef"}},            // the word moves, the space is dropped
        {"abcdefghij", {"abcde", "fghij"}},     // a long word breaks between chars
        {"abcde fg", {"abcde", " fg"}},         // a crossing space with no earlier one
        {"a b c d e f", {"a b", "c d", "e f"}}, // a crossing space carries its word over
        {"ab\ncd ef", {"ab", "cd ef"}},         // line breaks still count
    };
    for (const auto& c : cases) {
        const auto t = layout(c.text, 30, 100);
        EXPECT_EQ(lines(t), c.lines) << c.text;
        // A wrapped text reports the width it was given, even when its lines are shorter.
        EXPECT_EQ(t.width, 100) << c.text;
        EXPECT_EQ(t.height, 30.0 * c.lines.size()) << c.text;
        // Each line starts at the left edge.
        std::map<double, double> firstX;
        // try_emplace() keeps the first entry for each y, which is the leftmost char of a
        // left-aligned line.
        for (const auto& ch : t.chars)
            firstX.try_emplace(ch.pos.y, ch.pos.x);
        for (auto& [y, x] : firstX)
            EXPECT_DOUBLE_EQ(x, adv / 2) << c.text;
    }
}

// With no earlier char to break after, moving "a" down would only leave an empty line, so it
// overflows in place. "b" then takes the second line: 2 * 64 = 128.
TEST_F(FormatText, TooWideCharOnAnEmptyLineStaysThere) {
    const auto t = layout("ab", 64, 10);
    EXPECT_EQ(lines(t), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(t.height, 128);
}

TEST_F(FormatText, EmptyTextHasNoLines) {
    const auto t = layout("", 30, 0);
    EXPECT_EQ(t.width, 0);
    EXPECT_EQ(t.height, 0);
    EXPECT_TRUE(t.chars.empty());
    // A lone line break separates two empty lines, so the height is 2 * 30.
    EXPECT_EQ(layout("\n", 30, 0).height, 60);
}

TEST_F(FormatText, MissingTextFails) {
    try {
        // Text that was never set is an error, unlike the empty string above.
        formatText(fonts, TextOptions{});
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "formatText() requires property \"text\".");
    }
}

TEST_F(FormatText, SpansCarryTheirStyleWithoutTags) {
    TextOptions opt;
    // "b" has a style, so its tags vanish from the output; the unmatched "[x]" and "[/y]" are kept
    // as plain text.
    opt.text = "[b]ab[/b]cd\n[b]e[/b] [x]f[/y]";
    opt.transform = [](int index, const std::string&) {
        CharTransform t;
        t.pos = Vec2(0, index);
        return t;
    };
    // The style leaves `pos` unset, so the offset from the general transform must survive it.
    opt.styles["b"] = [](int, const std::string&) {
        CharTransform t;
        t.scale = Vec2(2, 3);
        t.angle = 10;
        t.color = Color(255, 0, 0);
        t.opacity = 0.5;
        return t;
    };
    const auto t = formatText(fonts, opt);
    std::string text;
    for (const auto& c : t.chars)
        text += c.ch;
    EXPECT_EQ(text, "abcde [x]f[/y]");
    const Vec2 s(1, 1);
    for (size_t i = 0; i < t.chars.size(); ++i) {
        const auto& c = t.chars[i];
        const bool styled = i < 2 || c.ch == "e";
        EXPECT_EQ(c.scale, styled ? Vec2(2, 3) : s) << i;
        EXPECT_EQ(c.angle, styled ? 10 : 0) << i;
        EXPECT_EQ(c.color, styled ? Color(255, 0, 0) : Color()) << i;
        EXPECT_EQ(c.opacity, styled ? 0.5 : 1) << i;
        // The general transform ran first, with the output index.
        const double line = i < 4 ? 0 : 1;
        // Neither tags nor the line break take an index: "e" is char 4 on the second line, at 32 +
        // 64 + 4 = 100.
        EXPECT_DOUBLE_EQ(c.pos.y, 32 + 64 * line + static_cast<double>(i)) << i;
    }
}

TEST_F(FormatText, KnownCharsAreNotRasterisedAgain) {
    auto* atlas = fonts.atlasFor(fonts.resolve("monospace"));
    ASSERT_NE(atlas, nullptr);
    const int before = atlas->face().rasterCount();
    layout("hello world", 30, 0);
    EXPECT_EQ(atlas->face().rasterCount(), before + 8); // h e l o ' ' w r d
    EXPECT_FALSE(atlas->pending().empty());
    layout("world, hello", 20, 50);
    EXPECT_EQ(atlas->face().rasterCount(), before + 9); // only ','
    layout("hold the door", 30, 0);
    layout("old", 30, 0);
    // "hold the door" may add "t"; from here on, texts use known chars only, and neither another
    // size nor wrapping may draw them again.
    const int after = atlas->face().rasterCount();
    layout("hello hold the door", 64, 100);
    EXPECT_EQ(atlas->face().rasterCount(), after);
    // Nothing is drawn to a window here, so the strips stay waiting. An equal count and an equal
    // last rectangle show that no cell was added, not even by widening the last strip.
    const auto pending = atlas->pending().size();
    const auto last = atlas->pending().back().rect;
    layout("the old world", 30, 0);
    EXPECT_EQ(atlas->pending().size(), pending);
    EXPECT_EQ(atlas->pending().back().rect, last);
}

TEST_F(FormatText, LoadedFontsGetTheirOwnAtlas) {
    TextOptions opt;
    opt.text = "a";
    // The bytes are those of the default font on purpose: a font loaded under another name must
    // still get a separate atlas.
    opt.font = fontDataFromBytes("silverFont", testfont::monoBytes());
    const auto t = formatText(fonts, opt);
    ASSERT_EQ(t.chars.size(), 1u);
    EXPECT_EQ(t.chars[0].tex->family(), "silverFont");
    EXPECT_NE(t.chars[0].tex, fonts.atlasFor(std::string("monospace")));
}

TEST_F(FormatText, UnknownFontNames) {
    TextOptions opt;
    opt.text = "a";
    opt.font = std::string("nope");
    bool loaded = false;
    // The callback decides what an unknown name means: while it returns false the font may still
    // arrive and the text is laid out empty; once it returns true the same call throws.
    fonts.setLoadedCheck([&] { return loaded; });
    EXPECT_TRUE(formatText(fonts, opt).chars.empty());
    loaded = true;
    try {
        formatText(fonts, opt);
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Font not found: nope");
    }
}

} // namespace
} // namespace mogu
