#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mogu {

// One user-perceived character: its bytes and where they start in the source text.
struct TextChar {
    std::string ch;
    size_t offset = 0;
};

// Cuts UTF-8 text into user-perceived characters: flags, emoji tag sequences, skin tones,
// a few combining marks and selectors, and joiner sequences each stay one character.
std::vector<TextChar> splitChars(std::string_view text);

} // namespace mogu
