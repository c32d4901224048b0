#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mogu {

// A run of the tag-free text, in bytes, that carries a style name.
struct StyleRange {
    size_t begin = 0;
    size_t end = 0;
    std::string name;
};

struct StyledText {
    std::string text;
    std::vector<StyleRange> ranges;

    // The style of the byte at `offset`, or an empty name.
    const std::string& styleAt(size_t offset) const;
};

// Removes "[name]...[/name]" tags (name: letters, digits, underscores) and records what
// each span covered. Spans stay within one line and do not nest: a tag inside a span is
// plain text.
StyledText unwrapStyles(std::string_view text);

} // namespace mogu
