#include "shell/common/huge_pages.h"

#include <cstdlib>
#ifdef __linux__
#include <filesystem>
#include <unistd.h>
#endif

namespace mogu {

namespace {

constexpr const char* kHugePages = "glibc.malloc.hugetlb=1";
constexpr const char* kMark = "MOGU_HUGE_PAGES";

} // namespace

std::optional<std::string> tunablesWithHugePages(const char* current) {
    const std::string now = current ? current : "";
    if (now.empty()) return kHugePages;
    if (now.find("glibc.malloc.hugetlb=") != std::string::npos) return std::nullopt;
    return now + ":" + kHugePages;
}

void restartWithHugePages(char** argv) {
#ifdef __linux__
    if (std::getenv(kMark)) return;
    const auto tunables = tunablesWithHugePages(std::getenv("GLIBC_TUNABLES"));
    if (!tunables) return;
    // The program's own file, not argv[0], which the caller chose; by its real path, since
    // the process takes its name (ps, top, pgrep) from the file it runs.
    std::error_code failed;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) return;
    const char* saved = std::getenv("GLIBC_TUNABLES");
    const std::string previous = saved ? saved : "";
    setenv(kMark, "1", 1);
    setenv("GLIBC_TUNABLES", tunables->c_str(), 1);
    execv(self.c_str(), argv);
    // Could not start again: go on as we are, with the environment we were given.
    unsetenv(kMark);
    if (saved)
        setenv("GLIBC_TUNABLES", previous.c_str(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
#else
    (void)argv;
#endif
}

} // namespace mogu
