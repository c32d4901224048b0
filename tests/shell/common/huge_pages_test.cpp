/*
 * Checks how the huge page setting is added to a glibc tunables string: appended after a colon
 * when others are present, alone when there are none.
 */
#include "shell/common/huge_pages.h"

#include <gtest/gtest.h>

namespace mogu {
namespace {

TEST(HugePages, TunablesKeepWhatWasSetAndNeverOverrideAChoice) {
    struct Case {
        const char* current;
        // No value when the string already sets hugetlb, whatever the number.
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=0", std::nullopt},
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tunablesWithHugePages(c.current), c.expected)
            << (c.current ? c.current : "(unset)");
}

} // namespace
} // namespace mogu
