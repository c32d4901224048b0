/*
 * Checks how a content type is chosen for a served file. The first test covers the signature
 * sniffer alone, on the leading bytes of a body; the second covers the full choice, where a file's
 * path is weighed together with its bytes. Both run through tables of cases, so a new rule needs
 * only a new row.
 */
#include "shell/common/content_type.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mogu {
namespace {

// Takes a view with its length, so zero bytes inside a signature are kept.
std::vector<std::uint8_t> bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

using namespace std::string_view_literals;

TEST(ContentType, SniffsSignatures) {
    struct Case {
        std::string_view head;
        // Empty when no signature is recognised.
        std::string_view type;
    };
    // The "sv" suffix matters, since a plain literal turned into a view would end at its first
    // zero byte. For the MPEG rows, the third byte holds the bit rate index in its top four bits
    // and the sample rate index in the next two: 0x90 gives 9 and 0, which is valid, while 0xf0
    // gives 15 and 0x9c gives 9 and 3.
    const Case cases[] = {
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv, "image/png"},
        {"\x89PNG\r\n\x1a"sv, ""}, // cut short
        {"ID3\x03\0\0\0\0\0\0"sv, "audio/mpeg"},
        {"\xff\xfb\x90\x44"sv, "audio/mpeg"}, // MPEG-1 layer III frame
        {"\xff\xf3\x48\xc4"sv, "audio/mpeg"}, // MPEG-2 layer III frame
        {"\xff\xf1\x50\x80"sv, ""},           // ADTS AAC: layer bits 00
        {"\xff\xfb\xf0\x44"sv, ""},           // bit rate index 15 is reserved
        {"\xff\xfb\x9c\x44"sv, ""},           // sample rate index 3 is reserved
        {"\0\1\0\0\0\x0a\0\x80"sv, "application/font-sfnt"},
        {"true\0\x0a"sv, "application/font-sfnt"},
        {"OTTO\0\x0a"sv, "application/font-sfnt"},
        {"wOFF"sv, "application/font-woff"},
        {"wOF2"sv, "application/font-woff2"},
        {"<!DOCTYPE html><title>x</title>"sv, "text/html"},
        {" \r\n\t<HTML>"sv, "text/html"},
        {"<body style=\"overflow: hidden\">"sv, "text/html"},
        {"<!-- note"sv, "text/html"},
        {"<htmlx>"sv, ""},
        {"<p"sv, ""}, // needs a space or ">" after the tag
        {"GIF89a\x01\0"sv, "image/gif"},
        {"\xff\xd8\xff\xe0"sv, "image/jpeg"},
        {"RIFF\x10\0\0\0WEBPVP8 "sv, "image/webp"},
        {"RIFF\x10\0\0\0WAVEfmt "sv, "audio/wav"},
        {"OggS\0\x02"sv, "audio/ogg"},
        {"%PDF-1.7"sv, "application/pdf"},
        {"PK\x03\x04"sv, "application/zip"},
        {"\xef\xbb\xbfhello"sv, "text/plain"},
        {"(function(){})()"sv, ""},
        {""sv, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sniffContentType(bytes(c.head)), c.type) << "head " << std::string(c.head);
}

TEST(ContentType, SignatureWinsThenExtension) {
    const auto png = bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv);
    const auto mp3 = bytes("ID3\x04\0\0\0\0\0\0"sv);
    const auto ttf = bytes("\0\1\0\0\0\x0a"sv);
    const auto text = bytes("var x = 1;"sv);
    const auto bomText = bytes("\xef\xbb\xbfvar x = 1;"sv);
    const auto html = bytes("<html><body></body></html>"sv);
    struct Case {
        std::string_view path;
        // A reference, so the bodies above must outlive the table.
        const std::vector<std::uint8_t>& body;
        std::string_view type;
    };
    // Extensions match by exact case: "a.JS" falls through to "text/html", the answer for unknown
    // or absent extensions, while "charmA.PNG" is typed by its bytes. The ".svg" rows show the one
    // extension here that beats a recognised signature.
    const Case cases[] = {
        {"assets/charmA.PNG", png, "image/png"},
        {"assets/bgm.mp3", mp3, "audio/mpeg"},
        {"assets/Silver.ttf", ttf, "application/font-sfnt"},
        {"notes.txt", png, "image/png"},
        {"main.js", text, "text/javascript"},
        {"main.mjs", text, "text/javascript"},
        {"main.js", bomText, "text/javascript"}, // "text/plain" from the mark does not win
        {"a.css", text, "text/css"},
        {"a.less", text, "text/css"},
        {"a.sass", text, "text/css"},
        {"a.styl", text, "text/css"},
        {"a.csv", text, "text/csv"},
        {"a.html", text, "text/html"},
        {"a.ico", text, "image/vnd.microsoft.icon"},
        {"a.json", text, "application/json"},
        {"a.jsonld", text, "application/ld+json"},
        {"a.mp4", text, "video/mp4"},
        {"a.bin", text, "application/octet-stream"},
        {"a.rtf", text, "application/rtf"},
        {"a.txt", text, "text/plain"},
        {"a.svg", html, "image/svg+xml"}, // no sniffing for ".svg"
        {"a.svg", png, "image/svg+xml"},
        {"a.JS", text, "text/html"},
        {"a.png", text, "text/html"},
        {"noextension", text, "text/html"},
        {"dir.d/file", text, "text/html"},
        {"a.", text, "text/html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contentTypeFor(c.path, c.body), c.type) << "path " << c.path;
}

} // namespace
} // namespace mogu
