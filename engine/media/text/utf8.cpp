/*
 * Converts between UTF-8 bytes and code points. The decoder checks one sequence at a time and
 * falls back to a one-byte replacement, so the entries cover the source without gaps or overlaps.
 */
#include "engine/media/text/utf8.h"

namespace mogu {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte announces, 0 for a byte that cannot lead.
size_t sequenceLength(unsigned char b) {
    if (b < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong two-byte forms, so rejecting them here leaves just
    // lengths 3 and 4 to check after decoding.
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}
} // namespace

std::vector<CodePoint> decodeUtf8(std::string_view s) {
    std::vector<CodePoint> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto lead = static_cast<unsigned char>(s[i]);
        size_t len = sequenceLength(lead);
        char32_t cp = 0;
        bool ok = len > 0 && i + len <= s.size();
        if (ok) {
            // The mask keeps the lead's payload bits: for E2 82 AC it is 0x0F, and the value grows
            // from 0x2 to 0x82 to 0x20AC.
            cp = len == 1 ? lead : lead & (0x7F >> len);
            for (size_t k = 1; k < len && ok; ++k) {
                auto b = static_cast<unsigned char>(s[i + k]);
                ok = (b & 0xC0) == 0x80;
                cp = (cp << 6) | (b & 0x3F);
            }
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (ok && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                   (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))) {
            ok = false;
        }
        if (!ok) {
            out.push_back({kReplacement, i, 1});
            // Steps a single byte so that a valid character after a broken sequence survives: E2
            // 82 41 gives two replacements, then 'A'.
            ++i;
            continue;
        }
        out.push_back({cp, i, len});
        i += len;
    }
    return out;
}

// Does not check `cp`, so the caller must pass a valid code point.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace mogu
