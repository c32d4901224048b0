#include "shell/common/asset_access.h"

#if __has_include("shell/common/asset_table.h")
#include "shell/common/asset_table.h"
#define MOGU_HAS_ASSET_TABLE 1
#else
#define MOGU_HAS_ASSET_TABLE 0
#endif

namespace mogu {

#if !MOGU_HAS_ASSET_TABLE
// Until the asset table is built into the program, nothing is served.
struct Served {
    bool found = false;
    std::vector<uint8_t> body;
};
static Served serveRequest(std::string_view, const std::function<void(std::string_view)>&) {
    return {};
}
static std::span<const uint8_t> monospaceFontBytes() {
    return {};
}
#endif

std::optional<std::vector<uint8_t>>
fetchEmbedded(std::string_view url, const std::function<void(std::string_view)>& stderrLine) {
    Served served = serveRequest(url, stderrLine);
    if (!served.found) return std::nullopt;
    return std::move(served.body);
}

std::span<const uint8_t> embeddedMonospaceFont() {
    return monospaceFontBytes();
}

} // namespace mogu
