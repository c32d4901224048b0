#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace mogu {

// The bytes the embedded asset table serves for `url`, or nothing when it has no such file or
// ran out of memory decompressing it. The table's own diagnostics go to `stderrLine`.
std::optional<std::vector<uint8_t>>
fetchEmbedded(std::string_view url, const std::function<void(std::string_view)>& stderrLine);

// The embedded "monospace" font file.
std::span<const uint8_t> embeddedMonospaceFont();

} // namespace mogu
