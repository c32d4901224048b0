/*
 * Looks up embedded files by key and brotli-decompresses them into fresh vectors. A key hashes to
 * a bucket, the bucket's displacement leads to one slot, and readAsset passes that row's slice of
 * the stored bytes to decompress, which also serves the font. Running out of memory is thrown as
 * AssetOutOfMemory, while a stream that does not decode to its recorded size ends the program.
 * Calls share the constant table, the atomic allocation gate and the font, which is decompressed
 * once and kept.
 */
#include "shell/common/asset_table.h"

#include "shell/common/asset_table_data.h"
#include "shell/common/asset_table_hash.h"

#include <atomic>
#include <brotli/decode.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace mogu {
namespace {

const asset_data::Table& table() {
    return asset_data::generatedTable;
}

std::atomic<DecoderAllocGate> allocGate{nullptr};

// What the decoder's allocator knows of its request.
struct DecoderMemory {
    DecoderAllocGate gate;
    std::string_view name;
};

void* gatedAlloc(void* opaque, std::size_t size) {
    const auto* memory = static_cast<const DecoderMemory*>(opaque);
    // Brotli takes a null return as a failed allocation, so a refusal follows the same path as
    // malloc running out.
    if (memory->gate && !memory->gate(memory->name, size)) return nullptr;
    return std::malloc(size);
}

void gatedFree(void*, void* address) {
    std::free(address);
}

bool isAllocationError(BrotliDecoderErrorCode code) {
    // Brotli's error codes are negative, which is why the bound named first is the upper one.
    return code <= BROTLI_DECODER_ERROR_ALLOC_CONTEXT_MODES &&
           code >= BROTLI_DECODER_ERROR_ALLOC_BLOCK_TYPE_TREES;
}

// Loader threads decompress at the same time, each with a decoder of its own. The builder
// checked every stream, so anything but a failed allocation means a corrupt executable.
std::vector<std::uint8_t> decompress(std::string_view name, const char* stored,
                                     std::size_t storedSize, std::size_t plainSize) {
    auto outOfMemory = [&] {
        return AssetOutOfMemory("asset table: out of memory while decompressing " +
                                std::string(name));
    };
    std::vector<std::uint8_t> plain;
    try {
        // The output buffer is sized up front from the row and does not pass through the gate,
        // which sees the decoder's own requests.
        plain.resize(plainSize);
    } catch (const std::bad_alloc&) {
        throw outOfMemory();
    }
    // Declared before the decoder so that it outlives it: the decoder keeps this address and hands
    // it back with each allocation. The gate is loaded once, so a change made meanwhile applies
    // from the next decompression.
    DecoderMemory memory{allocGate.load(), name};
    std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(gatedAlloc, gatedFree, &memory), &BrotliDecoderDestroyInstance);
    if (!decoder) throw outOfMemory();
    std::size_t availableIn = storedSize;
    const auto* nextIn = reinterpret_cast<const std::uint8_t*>(stored);
    std::size_t availableOut = plainSize;
    std::uint8_t* nextOut = plain.data();
    // One call suffices because the whole input and room for the whole output are supplied; a
    // request for more of either counts as corruption below.
    const auto result = BrotliDecoderDecompressStream(decoder.get(), &availableIn, &nextIn,
                                                      &availableOut, &nextOut, nullptr);
    if (result == BROTLI_DECODER_RESULT_ERROR &&
        isAllocationError(BrotliDecoderGetErrorCode(decoder.get())))
        throw outOfMemory();
    // Success with output space left over means the stream was shorter than the recorded
    // plainSize.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || availableOut != 0) {
        std::fputs("asset table: corrupt row\n", stderr);
        std::abort();
    }
    return plain;
}

} // namespace

std::optional<std::size_t> findAssetRow(std::string_view key) {
    const auto& rows = table().rows;
    // An empty table would make the hash functions divide by zero.
    if (rows.empty()) return std::nullopt;
    std::size_t bucket = asset_hash::bucketOf(key, table().buckets.size());
    std::size_t slot = asset_hash::slotOf(key, table().buckets[bucket], rows.size());
    // An unknown key also hashes to some slot, so this comparison is what rejects it.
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
    return decompress(row.key, table().stored + row.offset, row.storedSize, row.plainSize);
}

void setDecoderAllocGate(DecoderAllocGate gate) {
    allocGate.store(gate);
}

std::span<const std::uint8_t> monospaceFontBytes() {
    // If decompress throws, the static stays uninitialised and the next call runs the lambda
    // again; threads arriving during the first run wait for it.
    static const std::vector<std::uint8_t> bytes = [] {
        const auto& font = table().monospaceFont;
        return decompress("the monospace font", font.stored, font.storedSize, font.plainSize);
    }();
    return bytes;
}

} // namespace mogu
