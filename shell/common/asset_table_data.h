#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The layout of the generated table (written by shell/tools/asset_table_builder).
namespace mogu::asset_data {

struct Row {
    std::string_view key; // "/assets/<name>", exact and case-sensitive
    std::size_t offset;   // into Table::stored
    std::size_t storedSize;
    std::size_t plainSize;
};

struct Blob {
    const char* stored; // brotli stream
    std::size_t storedSize;
    std::size_t plainSize;
};

struct Table {
    std::span<const Row> rows;              // in slot order of the index
    std::span<const std::uint32_t> buckets; // one displacement per bucket
    const char* stored;                     // every row's brotli stream, back to back
    Blob monospaceFont;                     // the generic "monospace" family, not a row
};

extern const Table generatedTable;

} // namespace mogu::asset_data
