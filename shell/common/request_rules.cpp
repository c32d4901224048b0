/*
 * Turns a URL as written into table keys and serves the first one the table holds. requestPath
 * drops the query and fragment, checks the origin, then decodes the path and repairs its UTF-8;
 * pathToKey normalises the separators into the table's key form. serveRequest looks that key up,
 * tries the fallbacks in turn and attaches a content type. Nothing here keeps state between calls.
 */
#include "shell/common/request_rules.h"

#include "shell/common/asset_table.h"
#include "shell/common/content_type.h"

#include <cctype>
#include <optional>

namespace mogu {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: passing a negative char to std::tolower is undefined.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "scheme:" before any "/", or a network-path "//host".
bool isAbsolute(std::string_view url) {
    if (url.starts_with("//")) return true;
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    // "data:x" reaches the colon and is absolute; "assets/a:b" meets "/" first and is relative.
    for (char c : url) {
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

// The path on our origin, with its leading "/"; nothing for another origin.
std::optional<std::string> pathOnOrigin(std::string_view url) {
    // Our own origin is tested before isAbsolute, which would otherwise reject it as just another
    // URL with a scheme.
    if (url.size() >= kAssetOrigin.size() &&
        equalsIgnoringCase(url.substr(0, kAssetOrigin.size()), kAssetOrigin)) {
        std::string_view rest = url.substr(kAssetOrigin.size());
        // "mogu://localhostile/x" names another host.
        if (rest.empty() || rest[0] == '/' || rest[0] == '\\') return std::string(rest);
        return std::nullopt;
    }
    if (isAbsolute(url)) return std::nullopt;
    if (url.starts_with('/')) return std::string(url);
    // Relative to the page at "/index.html", whose folder is the root; a leading "./" names
    // that folder, as URL resolution has it.
    while (url.starts_with("./"))
        url.remove_prefix(2);
    if (url == ".") url = {};
    return "/" + std::string(url);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // An escape needs two hex digits after the "%"; otherwise the "%" is copied as it stands.
        // Decoding happens once: "%2541" becomes "%41", not "A".
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Each maximal ill-formed subsequence becomes one U+FFFD, as UTF-8 decoders do.
std::string replaceInvalidUtf8(std::string_view s) {
    static constexpr std::string_view replacement = "\xef\xbf\xbd";
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            out += s[i++];
            continue;
        }
        int need = 0;
        // The range allowed for the next continuation byte. Some leads narrow it for the second
        // byte: e0 and f0 to exclude overlong forms, ed to exclude surrogates, f4 to stay within
        // U+10FFFF.
        unsigned char lo = 0x80, hi = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf) {
            need = 1;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            need = 2;
            if (lead == 0xe0) lo = 0xa0;
            if (lead == 0xed) hi = 0x9f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            need = 3;
            if (lead == 0xf0) lo = 0x90;
            if (lead == 0xf4) hi = 0x8f;
        } else {
            // Stray continuation bytes and leads that can never begin a valid sequence are
            // replaced one by one.
            out += replacement;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        int got = 0;
        while (got < need && j < s.size()) {
            auto c = static_cast<unsigned char>(s[j]);
            if (c < lo || c > hi) break;
            // The narrowed range applies to the second byte alone.
            lo = 0x80;
            hi = 0xbf;
            ++j;
            ++got;
        }
        if (got == need)
            out.append(s.substr(i, j - i));
        else
            out += replacement;
        // Resumes at the byte that broke the sequence, so it is judged afresh: e2 82 41 gives one
        // U+FFFD followed by "A".
        i = j;
    }
    return out;
}

} // namespace

std::string requestPath(std::string_view url) {
    // Cut before decoding, so that an escaped "%3F" stays part of the file name.
    url = url.substr(0, url.find_first_of("?#"));
    // A URL on another origin becomes the empty path and so ends as "index.html" below.
    std::string path = pathOnOrigin(url).value_or("");
    if (path.ends_with('/')) path.pop_back();
    // Decoding comes first because escapes can themselves produce ill-formed UTF-8.
    path = replaceInvalidUtf8(percentDecode(path));
    // Only the leading separator left ("//", "./\\") is the root too.
    if (path.size() <= 1) return "index.html";
    // The leading separator is dropped here; pathToKey puts a "/" back.
    return path.substr(1);
}

// Joins the non-empty parts with "/", treating "\\" as a separator too: "assets//./x.png" becomes
// "/assets/x.png". A ".." is kept as an ordinary part, not resolved.
std::string pathToKey(std::string_view path) {
    std::string key;
    std::size_t start = 0;
    // With "<=", a start equal to the size still makes one pass over an empty part; start then
    // moves beyond the size and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            key += '/';
            key += part;
        }
        start = end + 1;
    }
    return key.empty() ? "/" : key;
}

Served serveRequest(std::string_view url, const std::function<void(std::string_view)>& stderrLine) {
    std::string path = requestPath(url);
    std::optional<std::vector<std::uint8_t>> body = readAsset(pathToKey(path));
    if (!body) {
        stderrLine("Asset `" + path + "` not found; fallback to " + path + ".html");
        // For "foo" the keys tried are "/foo.html", "/foo/index.html" and "/index.html", in that
        // order.
        for (const std::string& key : {pathToKey(path + ".html"), pathToKey(path + "/index.html"),
                                       std::string("/index.html")}) {
            body = readAsset(key);
            if (body) break;
        }
    }
    if (!body) return {};
    Served served;
    served.found = true;
    // Uses the requested path even when a fallback supplied the body, and must run before the body
    // is moved out below.
    served.contentType = contentTypeFor(path, *body);
    served.body = std::move(*body);
    return served;
}

} // namespace mogu
