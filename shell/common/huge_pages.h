#pragma once

#include <optional>
#include <string>

namespace mogu {

// The GL driver on machines without a GPU (Mesa llvmpipe) keeps every texture and every
// frame's binning in memory it takes from malloc: 16 MiB per atlas sheet, touched page by
// page, and each 4 KiB page fault is costly on virtual machines. glibc's malloc asks for
// transparent huge pages when the GLIBC_TUNABLES variable says so, and it reads that only
// when a process starts.

// The GLIBC_TUNABLES value that adds huge pages to `current`, or nothing when `current`
// already decides about them.
std::optional<std::string> tunablesWithHugePages(const char* current);

// Runs the program once more in this process, with huge pages added to GLIBC_TUNABLES, and
// returns only if that is not needed or not possible. MOGU_HUGE_PAGES marks the second
// start; setting it beforehand (to anything) keeps the program from restarting, e.g. under
// a debugger or valgrind.
void restartWithHugePages(char** argv);

} // namespace mogu
