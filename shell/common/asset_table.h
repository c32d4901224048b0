#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The files compiled into the executable: exact-key lookup through the perfect-hash index,
// decompressed on request.
namespace mogu {

// The row holding `key` ("/assets/<name>", case-sensitive), in stored order; constant time.
std::optional<std::size_t> findAssetRow(std::string_view key);

// Every key, in stored order.
std::vector<std::string_view> assetTableKeys();

// A row that could not be decompressed for want of memory: that one request fails, the
// program goes on.
struct AssetOutOfMemory : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The decompressed content of the row holding `key`; throws AssetOutOfMemory.
std::optional<std::vector<std::uint8_t>> readAsset(std::string_view key);

// Asked before each allocation the decoder makes while decompressing `key`; false makes that
// allocation fail as it does when memory runs out. None (the default) allows every one.
using DecoderAllocGate = bool (*)(std::string_view key, std::size_t bytes);
void setDecoderAllocGate(DecoderAllocGate gate);

// The table's own origin. A URL may be relative to the page at "/index.html"
// ("./assets/x.png", "assets/x.png"), root-relative ("/assets/x.png"), or absolute on this
// origin ("mogu://localhost/assets/x.png"; scheme and host in any letter case). Any other
// absolute URL is not ours and gets the empty path.
inline constexpr std::string_view kAssetOrigin = "mogu://localhost";

struct Served {
    bool found = false;
    std::vector<std::uint8_t> body;
    std::string contentType;
};

// Serves a URL as written: looks up its path, then (after one stderr line naming it) the
// path with ".html", with "/index.html", and "/index.html". The table holds no page, so a
// path that is not in it ends as not found. A row that runs out of memory throws
// AssetOutOfMemory rather than falling back.
Served serveRequest(std::string_view url, const std::function<void(std::string_view)>& stderrLine);

// DejaVu Sans Mono, the generic "monospace" family; decompressed on first use and kept.
// Throws AssetOutOfMemory (and tries again on the next call).
std::span<const std::uint8_t> monospaceFontBytes();

} // namespace mogu
