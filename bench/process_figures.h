#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace mogu::bench {

// CPU seconds of the whole process: every thread, the GL driver's included.
inline double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

inline double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The process's peak resident set so far (VmHWM), in KiB.
inline long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// What a stretch of frames cost: started, then printed after `frames` frames as
// "<label> fps F cores C cpu_ms_per_frame P main_ms_per_frame M".
class FrameCost {
  public:
    void start() {
        wall_ = wallSeconds();
        cpu_ = processCpuSeconds();
        main_ = threadCpuSeconds();
    }
    void print(const char* label, int frames) const {
        const double wall = wallSeconds() - wall_;
        const double cpu = processCpuSeconds() - cpu_;
        const double main = threadCpuSeconds() - main_;
        std::printf("%s fps %.1f cores %.3f cpu_ms_per_frame %.2f main_ms_per_frame %.2f\n", label,
                    frames / wall, cpu / wall, cpu * 1e3 / frames, main * 1e3 / frames);
        std::fflush(stdout);
    }

  private:
    double wall_ = 0, cpu_ = 0, main_ = 0;
};

// The end of a reference program's run: `show` (one frame at 60 Hz) a second to settle, then
// `frames` more measured and printed under `label`, the peak resident memory, and exit.
template <class Show>
[[noreturn]] void measureFramesAndExit(const char* label, int frames, Show show) {
    constexpr int kSettle = 60;
    for (int i = 0; i < kSettle; ++i)
        show();
    FrameCost cost;
    cost.start();
    for (int i = 0; i < frames; ++i)
        show();
    cost.print(label, frames);
    std::printf("peak_rss_kib %ld\n", peakResidentKiB());
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace mogu::bench
