#include "shell/common/asset_table.h"

#include "shell/common/asset_table_data.h"
#include "shell/common/asset_table_hash.h"

#include <brotli/decode.h>
#include <cstdio>
#include <cstdlib>

namespace mogu {
namespace {

const asset_data::Table& table() {
    return asset_data::generatedTable;
}

// The builder checked every stream, so a failure here means a corrupt executable.
std::vector<std::uint8_t> decompress(const char* stored, std::size_t storedSize,
                                     std::size_t plainSize) {
    std::vector<std::uint8_t> plain(plainSize);
    std::size_t size = plainSize;
    auto result = BrotliDecoderDecompress(storedSize, reinterpret_cast<const std::uint8_t*>(stored),
                                          &size, plain.data());
    if (result != BROTLI_DECODER_RESULT_SUCCESS || size != plainSize) {
        std::fputs("asset table: corrupt row\n", stderr);
        std::abort();
    }
    return plain;
}

} // namespace

std::optional<std::size_t> findAssetRow(std::string_view key) {
    const auto& rows = table().rows;
    if (rows.empty()) return std::nullopt;
    std::size_t bucket = asset_hash::bucketOf(key, table().buckets.size());
    std::size_t slot = asset_hash::slotOf(key, table().buckets[bucket], rows.size());
    if (rows[slot].key != key) return std::nullopt;
    return slot;
}

std::vector<std::string_view> assetTableKeys() {
    std::vector<std::string_view> keys;
    for (const auto& row : table().rows)
        keys.push_back(row.key);
    return keys;
}

std::optional<std::vector<std::uint8_t>> readAsset(std::string_view key) {
    auto slot = findAssetRow(key);
    if (!slot) return std::nullopt;
    const auto& row = table().rows[*slot];
    return decompress(table().stored + row.offset, row.storedSize, row.plainSize);
}

std::span<const std::uint8_t> monospaceFontBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        const auto& font = table().monospaceFont;
        return decompress(font.stored, font.storedSize, font.plainSize);
    }();
    return bytes;
}

} // namespace mogu
