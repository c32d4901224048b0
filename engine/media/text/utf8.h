#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mogu {

// One decoded code point and where its bytes start in the source.
struct CodePoint {
    char32_t cp = 0;
    size_t offset = 0;
    size_t length = 0;
};

// Decodes UTF-8; each byte of a malformed sequence becomes U+FFFD, so nothing is lost
// silently and decoding never fails.
std::vector<CodePoint> decodeUtf8(std::string_view s);

void appendUtf8(std::string& out, char32_t cp);

// How many UTF-16 code units the code point takes (1 or 2).
inline int utf16Units(char32_t cp) {
    return cp >= 0x10000 ? 2 : 1;
}

} // namespace mogu
