/*
 * Recognises base64 data URLs by a strict left-to-right scan and converts between bytes and base64
 * text. Taking a URL's payload first runs that check, then hands everything after the comma to the
 * decoder, so malformed URLs and malformed payloads both come back as an empty optional. Nothing
 * is shared between calls.
 */
#include "engine/media/assets/data_url.h"

namespace mogu {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Skips a non-empty run of word characters; npos when there is none.
std::size_t skipWord(std::string_view s, std::size_t i) {
    const std::size_t start = i;
    while (i < s.size() && isWordChar(s[i]))
        ++i;
    return i == start ? std::string_view::npos : i;
}

// Skipped anywhere in a payload, as the browser's forgiving decoder does: payloads are
// often pasted wrapped in lines.
bool isAsciiWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

bool isDataURL(std::string_view s) {
    if (!s.starts_with("data:")) return false;
    // For "data:image/png;base64,AAAA" the first run ends at the slash at 10, the second at 14,
    // and the marker takes 8 more, so the payload starts at 22. A subtype such as svg+xml is
    // refused because + is no word character.
    std::size_t i = skipWord(s, 5);
    if (i == std::string_view::npos || i >= s.size() || s[i] != '/') return false;
    i = skipWord(s, i + 1);
    if (i == std::string_view::npos) return false;
    constexpr std::string_view marker = ";base64,";
    return s.substr(i).starts_with(marker) && s.size() > i + marker.size();
}

std::optional<std::vector<uint8_t>> dataURLBytes(std::string_view url) {
    if (!isDataURL(url)) return std::nullopt;
    // The first comma is the marker's own, as neither word run can contain one.
    return base64Decode(url.substr(url.find(',') + 1));
}

std::string base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        for (int k = 18; k >= 0; k -= 6)
            out += kAlphabet[(v >> k) & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left: a lone 0x4D gives TQ==, its missing low bits filled with
        // zeros.
        const uint32_t v = bytes[i] << 16 | (rest > 1 ? bytes[i + 1] << 8 : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != '='; ++i) {
        if (isAsciiWhitespace(text[i])) continue;
        const int v = sextet(text[i]);
        if (v < 0) return std::nullopt;
        acc = acc << 6 | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
        }
    }
    // Padding is optional, but once it starts only = and whitespace may follow. Empty text gives
    // an empty vector, not an empty optional.
    for (; i < text.size(); ++i)
        if (text[i] != '=' && !isAsciiWhitespace(text[i])) return std::nullopt;
    return out;
}

} // namespace mogu
