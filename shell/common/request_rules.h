#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// From a URL as the loaders write it to the bytes served from the asset table.
//
// Accepted forms: relative to the page at "/index.html" ("./assets/x.png", "assets/x.png"),
// root-relative ("/assets/x.png"), or absolute on the table's own origin, kAssetOrigin
// ("mogu://localhost/assets/x.png"; scheme and host in any letter case). Any other absolute
// URL is not ours and gets the empty path.
namespace mogu {

inline constexpr std::string_view kAssetOrigin = "mogu://localhost";

struct Served {
    bool found = false;
    std::vector<std::uint8_t> body;
    std::string contentType;
};

// The request's path with its leading "/" dropped: query and fragment cut, one trailing "/"
// dropped, percent escapes decoded (bad UTF-8 becomes U+FFFD); "index.html" when empty.
std::string requestPath(std::string_view url);

// The table key of a path: "/" in front, "/" and "\" separate, empty and "." components
// dropped, ".." kept (no key holds one, so it never escapes the table).
std::string pathToKey(std::string_view path);

// Looks up the path, then (after one stderr line naming it) the path with ".html", with
// "/index.html", and "/index.html". The table holds no page, so a miss is not found.
Served serveRequest(std::string_view url, const std::function<void(std::string_view)>& stderrLine);

} // namespace mogu
