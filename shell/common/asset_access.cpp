#include "shell/common/asset_access.h"

#include "shell/common/asset_table.h"

namespace mogu {

std::optional<std::vector<uint8_t>>
fetchEmbedded(std::string_view url, const std::function<void(std::string_view)>& stderrLine) {
    Served served;
    try {
        served = serveRequest(url, stderrLine);
    } catch (const AssetOutOfMemory& e) {
        // Fails like a missing file: the loader reports it and the asset counts as failed.
        stderrLine(e.what());
        return std::nullopt;
    }
    if (!served.found) return std::nullopt;
    return std::move(served.body);
}

std::span<const uint8_t> embeddedMonospaceFont() {
    return monospaceFontBytes();
}

} // namespace mogu
