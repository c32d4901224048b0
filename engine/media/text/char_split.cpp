/*
 * Decodes the text into code points and walks them greedily from left to right. One helper finds
 * where a base character and its modifiers end, and the loop in the public function extends that
 * end across joiners. Each piece is a slice of the source bytes that ends where the next one
 * begins.
 */
#include "engine/media/text/char_split.h"

#include "engine/media/text/utf8.h"

#include <algorithm>
#include <array>

namespace mogu {

namespace {
constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kBlackFlag = 0x1F3F4;
constexpr char32_t kCancelTag = 0xE007F;

// Marks and jamo that attach to the character before them.
constexpr std::array<char32_t, 13> kAttached = {776,  2359, 2367, 2984, 3007, 3021, 3633,
                                                3635, 3648, 3657, 4352, 4449, 4520};

bool isRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}
bool isTag(char32_t c) {
    return c >= 0xE0000 && c <= 0xE007F;
}
bool isSkinTone(char32_t c) {
    return c >= 0x1F3FB && c <= 0x1F3FF;
}
bool isVariationSelector(char32_t c) {
    return c >= 0xFE00 && c <= 0xFE0F;
}
bool isSymbolMark(char32_t c) {
    return c >= 0x20D0 && c <= 0x20FF;
}
bool isAttached(char32_t c) {
    return std::find(kAttached.begin(), kAttached.end(), c) != kAttached.end();
}

// End (exclusive) of the character starting at `i`, before any joiner.
size_t baseEnd(const std::vector<CodePoint>& cps, size_t i) {
    const size_t n = cps.size();
    const char32_t c = cps[i].cp;
    size_t j = i + 1;
    if (c >= 0x10000 && j < n) {
        // Indicators pair up two at a time: four in a row make two flags, and a fifth stands
        // alone.
        if (isRegionalIndicator(c) && isRegionalIndicator(cps[j].cp)) {
            ++j;
        } else if (c == kBlackFlag && isTag(cps[j].cp)) {
            // The run takes in the cancel tag and stops there, or stops at the first code point
            // that is not a tag.
            while (j < n && isTag(cps[j].cp)) {
                if (cps[j++].cp == kCancelTag) break;
            }
        } else if (isSkinTone(cps[j].cp)) {
            ++j;
        }
    }
    // At most one of each is taken, in this order. The keycap "1", U+FE0F, U+20E3 passes the last
    // two tests and stays one character of three code points.
    if (j < n && isAttached(cps[j].cp)) ++j;
    if (j < n && isVariationSelector(cps[j].cp)) ++j;
    if (j < n && isSymbolMark(cps[j].cp)) ++j;
    return j;
}
} // namespace

std::vector<TextChar> splitChars(std::string_view text) {
    const auto cps = decodeUtf8(text);
    std::vector<TextChar> out;
    size_t i = 0;
    while (i < cps.size()) {
        size_t j = baseEnd(cps, i);
        // A joiner pulls the whole next character (with its own modifiers) in.
        while (j < cps.size() && cps[j].cp == kZeroWidthJoiner) {
            ++j;
            // A joiner that ends the text stays with the character before it.
            if (j < cps.size()) j = baseEnd(cps, j);
        }
        const size_t begin = cps[i].offset;
        const size_t end = j < cps.size() ? cps[j].offset : text.size();
        out.push_back({std::string(text.substr(begin, end - begin)), begin});
        i = j;
    }
    return out;
}

} // namespace mogu
