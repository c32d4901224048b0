#pragma once

#include <cstdio>
#include <ctime>

namespace mogu::bench {

// Prints "<label> <ns>" with the monotonic clock's absolute reading; the driver that started
// this process subtracts the time it read just before starting it.
inline void printStamp(const char* label) {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::printf("%s %lld\n", label, static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    std::fflush(stdout);
}

} // namespace mogu::bench
