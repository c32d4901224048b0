#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The files compiled into the executable: exact-key lookup through the perfect-hash index,
// decompressed on request.
namespace mogu {

// The row holding `key` ("/assets/<name>", case-sensitive), in stored order; constant time.
std::optional<std::size_t> findAssetRow(std::string_view key);

// Every key, in stored order.
std::vector<std::string_view> assetTableKeys();

// The decompressed content of the row holding `key`.
std::optional<std::vector<std::uint8_t>> readAsset(std::string_view key);

// DejaVu Sans Mono, the generic "monospace" family; decompressed on first use and kept.
std::span<const std::uint8_t> monospaceFontBytes();

} // namespace mogu
