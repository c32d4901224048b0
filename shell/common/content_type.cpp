/*
 * Chooses the content type of a served body. contentTypeFor asks sniffContentType first and turns
 * to the extension when no signature matches or the match says no more than plain text; a .svg
 * path goes straight to the extension. Signatures are tried in order and the first match wins. The
 * returned views point at string literals, so they outlive the body and path they were derived
 * from.
 */
#include "shell/common/content_type.h"

#include <array>
#include <cctype>

namespace mogu {
namespace {

using Bytes = std::span<const std::uint8_t>;

bool startsWith(Bytes b, std::string_view sig, std::size_t at = 0) {
    // Checked before any byte is read, so short bodies simply fail to match: "WEBP" at offset 8
    // needs at least 12 bytes.
    if (b.size() < at + sig.size()) return false;
    for (std::size_t i = 0; i < sig.size(); ++i)
        if (b[at + i] != static_cast<std::uint8_t>(sig[i])) return false;
    return true;
}

// An MPEG audio frame header: 11 sync bits, then a version, layer, bit rate and sample rate
// that are not reserved. ADTS (layer bits 00) is AAC, not MP3.
bool isMpegFrame(Bytes b) {
    // Example: ff fb 90 gives version 3, layer 1, bit rate index 9 and sample rate index 0, which
    // is accepted; ff f1 gives layer 0 and is refused.
    if (b.size() < 3 || b[0] != 0xff || (b[1] & 0xe0) != 0xe0) return false;
    int version = (b[1] >> 3) & 3;
    int layer = (b[1] >> 1) & 3;
    int bitrate = b[2] >> 4;
    int rate = (b[2] >> 2) & 3;
    return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

// An HTML document start: optional white space, then one of the usual opening tags in any
// letter case, ended by a space or ">".
bool isHtml(Bytes b) {
    // Written in upper case because the input is upper-cased before comparing. Short tags do not
    // hide longer ones: "<BODY>" fails at "<B", since "O" is no terminator, and matches further
    // down the list.
    static constexpr std::array<std::string_view, 17> tags = {"<!DOCTYPE HTML",
                                                              "<HTML",
                                                              "<HEAD",
                                                              "<SCRIPT",
                                                              "<IFRAME",
                                                              "<H1",
                                                              "<DIV",
                                                              "<FONT",
                                                              "<TABLE",
                                                              "<A",
                                                              "<STYLE",
                                                              "<TITLE",
                                                              "<B",
                                                              "<BODY",
                                                              "<BR",
                                                              "<P",
                                                              "<!--"};
    std::size_t i = 0;
    while (i < b.size() &&
           (b[i] == ' ' || b[i] == '\t' || b[i] == '\n' || b[i] == '\r' || b[i] == '\f'))
        ++i;
    for (std::string_view tag : tags) {
        // Goes on rather than giving up, because a shorter tag later in the list may still fit.
        if (b.size() < i + tag.size()) continue;
        bool match = true;
        for (std::size_t j = 0; j < tag.size() && match; ++j)
            match = std::toupper(b[i + j]) == static_cast<unsigned char>(tag[j]);
        if (!match) continue;
        // A comment opener needs no terminator after it.
        if (tag == "<!--") return true;
        std::size_t end = i + tag.size();
        // The terminator must be present: a body that ends right after "<html", or has a line
        // break there, does not match this tag.
        if (end < b.size() && (b[end] == ' ' || b[end] == '>')) return true;
    }
    return false;
}

} // namespace

std::string_view sniffContentType(Bytes b) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the full length of signatures containing NUL bytes. As a plain C string,
    // "\0\0\1\0" would be empty and match every body.
    if (startsWith(b, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
    if (startsWith(b, "\xff\xd8\xff"sv)) return "image/jpeg";
    if (startsWith(b, "GIF87a"sv) || startsWith(b, "GIF89a"sv)) return "image/gif";
    // RIFF is a shared container: bytes 4 to 7 hold a size, and the form name at offset 8 tells
    // the kinds apart.
    if (startsWith(b, "RIFF"sv) && startsWith(b, "WEBP"sv, 8)) return "image/webp";
    if (startsWith(b, "RIFF"sv) && startsWith(b, "WAVE"sv, 8)) return "audio/wav";
    if (startsWith(b, "RIFF"sv) && startsWith(b, "AVI "sv, 8)) return "video/x-msvideo";
    // Two letters alone would match ordinary text too easily, so the body must also be long enough
    // for the 14-byte BMP file header.
    if (startsWith(b, "BM"sv) && b.size() >= 14) return "image/bmp";
    if (startsWith(b, "\0\0\1\0"sv)) return "image/x-icon";
    if (startsWith(b, "ID3"sv) || isMpegFrame(b)) return "audio/mpeg";
    if (startsWith(b, "OggS\0"sv)) return "audio/ogg";
    if (startsWith(b, "fLaC"sv)) return "audio/x-flac";
    if (startsWith(b, "MThd"sv)) return "audio/midi";
    // The box type follows a 4-byte box size, hence the offset.
    if (startsWith(b, "ftyp"sv, 4)) return "video/mp4";
    if (startsWith(b, "\x1a\x45\xdf\xa3"sv)) return "video/webm";
    if (startsWith(b, "\0\1\0\0"sv) || startsWith(b, "true"sv) || startsWith(b, "OTTO"sv))
        return "application/font-sfnt";
    if (startsWith(b, "wOFF"sv)) return "application/font-woff";
    if (startsWith(b, "wOF2"sv)) return "application/font-woff2";
    if (startsWith(b, "%PDF-"sv)) return "application/pdf";
    if (startsWith(b, "PK\3\4"sv)) return "application/zip";
    if (startsWith(b, "\x1f\x8b\x08"sv)) return "application/gzip";
    if (startsWith(b, "\0asm"sv)) return "application/wasm";
    if (startsWith(b, "<?xml"sv)) return "text/xml";
    if (isHtml(b)) return "text/html";
    // Byte-order marks only say "text", which leaves the decision to the extension.
    if (startsWith(b, "\xef\xbb\xbf"sv) || startsWith(b, "\xfe\xff"sv) ||
        startsWith(b, "\xff\xfe"sv))
        return "text/plain";
    // The empty view tells contentTypeFor that no signature matched.
    return "";
}

std::string_view contentTypeByExtension(std::string_view path) {
    // The last dot of the whole path counts, even one in a folder name: "img.v2/logo" yields
    // "v2/logo", which matches nothing and ends as text/html. The comparisons below are
    // case-sensitive, so "a.JSON" ends there as well.
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return "text/html";
    std::string_view ext = path.substr(dot + 1);
    if (ext == "js" || ext == "mjs") return "text/javascript";
    if (ext == "css" || ext == "less" || ext == "sass" || ext == "styl") return "text/css";
    if (ext == "csv") return "text/csv";
    if (ext == "html") return "text/html";
    if (ext == "ico") return "image/vnd.microsoft.icon";
    if (ext == "json") return "application/json";
    if (ext == "jsonld") return "application/ld+json";
    if (ext == "mp4") return "video/mp4";
    if (ext == "bin") return "application/octet-stream";
    if (ext == "rtf") return "application/rtf";
    if (ext == "svg") return "image/svg+xml";
    if (ext == "txt") return "text/plain";
    return "text/html";
}

std::string_view contentTypeFor(std::string_view path, Bytes body) {
    // An SVG often opens with "<?xml", which sniffing would report as text/xml.
    if (!path.ends_with(".svg")) {
        std::string_view sniffed = sniffContentType(body);
        // A JSON file starting with a UTF-8 byte-order mark sniffs as text/plain; dropping that
        // result lets ".json" give application/json.
        if (!sniffed.empty() && sniffed != "text/plain") return sniffed;
    }
    return contentTypeByExtension(path);
}

} // namespace mogu
