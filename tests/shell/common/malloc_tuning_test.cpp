#include "shell/common/malloc_tuning.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace mogu {
namespace {

// The process's resident memory, in bytes.
[[maybe_unused]] long resident() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, pages = 0;
    statm >> size >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

// A block of `bytes` written through, so every page is resident, then freed.
[[maybe_unused]] void useAndFree(std::size_t bytes) {
    auto* block = static_cast<char*>(std::malloc(bytes));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, bytes);
    // Keeps the compiler from dropping the block.
    volatile char seen = block[bytes / 2];
    (void)seen;
    std::free(block);
}

// After a large block is freed (a texture outgrown, say), a smaller one used and freed, as a
// decoded picture is, leaves the process no larger.
TEST(MallocTuning, BlocksFreedAfterALargerOneLeaveNothingResident) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks in quarantine";
#elif !defined(__GLIBC__)
    GTEST_SKIP() << "only glibc's malloc is tuned";
#else
    keepReturningLargeFrees();
    useAndFree(std::size_t(24) << 20);
    const long before = resident();
    useAndFree(std::size_t(12) << 20);
    EXPECT_LT(resident() - before, 2L << 20);
#endif
}

} // namespace
} // namespace mogu
