// Arbitrary URLs through the request rules and the embedded table: never a crash, and what is
// served is exactly the table's row for the request's key.
#include "shell/common/asset_table.h"
#include "shell/common/request_rules.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace mogu;

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool isValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<uint8_t>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n = 0;
        uint8_t lo = 0x80, hi = 0xbf;
        if (c >= 0xc2 && c <= 0xdf) {
            n = 1;
        } else if (c >= 0xe0 && c <= 0xef) {
            n = 2;
            if (c == 0xe0) lo = 0xa0;
            if (c == 0xed) hi = 0x9f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            n = 3;
            if (c == 0xf0) lo = 0x90;
            if (c == 0xf4) hi = 0x8f;
        } else {
            return false;
        }
        if (s.size() - i <= n) return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<uint8_t>(s[i + k]);
            if (d < lo || d > hi) return false;
            lo = 0x80;
            hi = 0xbf;
        }
        i += n + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    const Served served = serveRequest(url, [&](std::string_view l) { lines.emplace_back(l); });

    const std::string path = requestPath(url);
    require(!path.empty());
    require(isValidUtf8(path));
    const std::string key = pathToKey(path);
    require(key.starts_with('/'));
    require(pathToKey(key) == key);
    require(key.find("//") == std::string::npos && key.find('\\') == std::string::npos);

    const auto row = readAsset(key);
    if (row) {
        // A file of the table: served as stored, without a word on stderr.
        require(served.found && served.body == *row && !served.contentType.empty());
        require(lines.empty());
        require(findAssetRow(key).has_value());
    } else {
        // The table holds no page to fall back to: the miss is named once and nothing served.
        require(!served.found && served.body.empty());
        require(lines.size() == 1 && lines[0].find(path) != std::string::npos);
    }
    return 0;
}
