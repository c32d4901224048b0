#pragma once

#include <atomic>
#include <cstdint>

namespace mogu {

// A number no texture content or shader has carried before. Recorded draws compare these
// rather than addresses or GL names, which a freed object's successor may reuse.
inline uint64_t newContentStamp() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}

} // namespace mogu
