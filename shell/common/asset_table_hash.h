#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The perfect-hash index shared by the build-time table builder and the run-time lookup: a
// key's first hash picks its bucket, the bucket's displacement seeds a second hash that picks
// the key's slot. The builder chooses displacements so that every key gets its own slot.
namespace mogu::asset_hash {

inline std::uint64_t hash(std::string_view key, std::uint64_t seed) {
    std::uint64_t h = 0xcbf29ce484222325ull ^ (seed * 0x9e3779b97f4a7c15ull);
    for (unsigned char c : key) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // FNV alone mixes the last bytes poorly; finish with a full avalanche.
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return h;
}

// About five keys per bucket keeps the displacement search short.
inline std::size_t bucketCountFor(std::size_t keys) {
    return keys == 0 ? 0 : (keys + 4) / 5;
}

inline std::size_t bucketOf(std::string_view key, std::size_t buckets) {
    return static_cast<std::size_t>(hash(key, 0) % buckets);
}

inline std::size_t slotOf(std::string_view key, std::uint32_t displacement, std::size_t slots) {
    return static_cast<std::size_t>(hash(key, displacement) % slots);
}

} // namespace mogu::asset_hash
