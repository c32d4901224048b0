/*
 * Splits tagged text into plain text and named byte ranges in one left-to-right scan. Where a
 * complete span starts, its content is appended whole and its place in the output recorded; other
 * bytes are copied singly. Offsets for `styleAt` therefore count bytes of the stripped text, not
 * of the tagged source.
 */
#include "engine/media/text/styled_text.h"

namespace mogu {

namespace {
bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Length of the name of an opening tag "[name]" at `i`, or 0.
size_t openingName(std::string_view s, size_t i) {
    if (s[i] != '[') return 0;
    size_t j = i + 1;
    while (j < s.size() && isNameChar(s[j]))
        ++j;
    // Rejects "[]", an unclosed bracket and "[/b]", as '/' is no name character.
    if (j == i + 1 || j >= s.size() || s[j] != ']') return 0;
    return j - i - 1;
}
} // namespace

const std::string& StyledText::styleAt(size_t offset) const {
    static const std::string none;
    for (const auto& r : ranges) {
        if (offset >= r.begin && offset < r.end) return r.name;
    }
    return none;
}

StyledText unwrapStyles(std::string_view s) {
    StyledText out;
    size_t i = 0;
    while (i < s.size()) {
        if (size_t len = openingName(s, i)) {
            const std::string_view name = s.substr(i + 1, len);
            const size_t contentBegin = i + len + 2;
            const std::string closing = "[/" + std::string(name) + "]";
            const size_t close = s.find(closing, contentBegin);
            const size_t lineEnd = s.find('\n', contentBegin);
            // Without a closing tag on the same line the opening tag stays as text. "a[b]cd[/b]e"
            // gives "acde" with range 1 to 3, and `i` jumps from 1 to 10.
            if (close != std::string_view::npos &&
                (lineEnd == std::string_view::npos || close < lineEnd)) {
                const size_t begin = out.text.size();
                out.text += s.substr(contentBegin, close - contentBegin);
                out.ranges.push_back({begin, out.text.size(), std::string(name)});
                i = close + closing.size();
                continue;
            }
        }
        out.text += s[i++];
    }
    return out;
}

} // namespace mogu
