// Counts every operator new and delete of the soak program, so a leak of engine objects shows
// as a live count that keeps rising from one visit of a scene to the next.

#include "game/soak_heap.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

// Constant-initialized, so allocations made by static constructors in other files are already
// counted correctly.
std::atomic<int64_t> gBlocks{0};
std::atomic<int64_t> gBytes{0};

void* counted(void* p) {
    // A failed allocation passes through uncounted, leaving the caller to throw or return null.
    if (p) {
        gBlocks.fetch_add(1, std::memory_order_relaxed);
        // The usable size may exceed the request, but release() can read it back from the pointer
        // alone, so both sides balance.
        gBytes.fetch_add(int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
    }
    return p;
}

void* allocate(std::size_t size) {
    // malloc(0) may return null, which would be taken for exhaustion here, so an empty request
    // asks for one byte.
    if (void* p = counted(std::malloc(size ? size : 1))) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    const std::size_t a = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment for aligned_alloc: 40 bytes at 32 become 71 / 32 *
    // 32 = 64. Zero stays zero, hence the fallback to one full unit below.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = counted(std::aligned_alloc(a, rounded ? rounded : a))) return p;
    throw std::bad_alloc();
}

void release(void* p) noexcept {
    if (!p) return;
    gBlocks.fetch_sub(1, std::memory_order_relaxed);
    // Must come before the free, while the block can still be measured.
    gBytes.fetch_sub(int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

namespace mogu::test {

// The two loads are separate, so with other threads allocating the pair may not match one instant.
HeapCount liveHeap() {
    return {gBlocks.load(std::memory_order_relaxed), gBytes.load(std::memory_order_relaxed)};
}

} // namespace mogu::test

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(std::malloc(size ? size : 1));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(std::malloc(size ? size : 1));
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
// The size is ignored, as the bytes counted are the usable ones.
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
// Memory from aligned_alloc goes back through plain free, so the alignment isn't needed.
void operator delete(void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
