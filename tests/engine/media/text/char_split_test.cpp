/*
 * Checks how splitChars() cuts UTF-8 text into the units a reader sees as single characters. A
 * table of emoji, script and accent sequences goes through split(), which keeps the strings and
 * drops the offsets. The other tests look at the byte offsets and at bytes that are not valid
 * UTF-8.
 */
#include "engine/media/text/char_split.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mogu {
namespace {

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    for (auto& c : splitChars(s))
        out.push_back(c.ch);
    return out;
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> chars;
};

TEST(CharSplit, UserPerceivedCharacters) {
    const std::string flagJP = "\U0001F1EF\U0001F1F5";
    const std::string flagFR = "\U0001F1EB\U0001F1F7";
    const std::string england =
        "\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F";
    const std::string thumbTone = "\U0001F44D\U0001F3FD";
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    const std::string coder = "\U0001F469\U0001F3FD\u200D\U0001F4BB";
    const std::string rainbow = "\U0001F3F3\uFE0F\u200D\U0001F308";
    const std::string heart = "\u2764\uFE0F";
    const std::string keycap = "1\uFE0F\u20E3";
    // Repeated sequences, such as two flags or two keycaps, check that one character ends where
    // the next begins; a trailing letter checks that plain text isn't swallowed. "\U" takes
    // exactly eight hex digits, so the "a" after the lone indicator is a letter of its own.
    const std::vector<SplitCase> cases = {
        {"ascii", "Mogu!", {"M", "o", "g", "u", "!"}},
        {"line break", "a\nb", {"a", "\n", "b"}},
        {"two-byte letters", "\u00E9\u00DF", {"\u00E9", "\u00DF"}},
        {"flag", flagJP, {flagJP}},
        {"two flags", flagJP + flagFR, {flagJP, flagFR}},
        {"lone regional indicator", "\U0001F1EFa", {"\U0001F1EF", "a"}},
        {"tag sequence", england + "x", {england, "x"}},
        {"skin tone", thumbTone + thumbTone, {thumbTone, thumbTone}},
        {"joiner family", family + "a", {family, "a"}},
        {"joiner after skin tone", coder, {coder}},
        {"selector then joiner", rainbow, {rainbow}},
        {"variation selector", heart + "a", {heart, "a"}},
        {"keycap", keycap + keycap, {keycap, keycap}},
        {"combining diaeresis", "e\u0308x", {"e\u0308", "x"}},
        {"thai vowel", "\u0E01\u0E33", {"\u0E01\u0E33"}},
        {"jamo", "\u1100\u1161", {"\u1100\u1161"}},
        {"astral without modifier", "\U0001F600\U0001F600", {"\U0001F600", "\U0001F600"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split(c.text), c.chars) << c.name;
}

TEST(CharSplit, OffsetsPointIntoTheSource) {
    const auto chars = splitChars("a\U0001F1EF\U0001F1F5b");
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].offset, 0u);
    EXPECT_EQ(chars[1].offset, 1u);
    // Offsets count bytes, not code points: "a" takes one and the two regional indicators four
    // each, so "b" starts at 1 + 8 = 9.
    EXPECT_EQ(chars[2].offset, 9u);
}

// 0xFF never occurs in UTF-8 and 0xC3 lacks its second byte; both come back unchanged.
TEST(CharSplit, MalformedBytesAreKeptAsSeparateCharacters) {
    const auto chars = split("a\xFF\xC3");
    EXPECT_EQ(chars, (std::vector<std::string>{"a", "\xFF", "\xC3"}));
}

} // namespace
} // namespace mogu
