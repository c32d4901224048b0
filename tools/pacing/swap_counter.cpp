// Counts the frames a program shows, without changing it: preloaded (LD_PRELOAD), this library
// stands in for SDL_GL_SwapWindow, and for the glXCopySubBufferMESA that SDL_GL_GetProcAddress
// hands out (a program may present a frame by copying what changed instead of swapping),
// forwards every call and after each one rewrites the file named by SWAP_COUNTER_FILE with
// "<frames> <monotonic ns of the last one>".
// Build: c++ -std=c++20 -O2 -shared -fPIC -o swap_counter.so swap_counter.cpp -ldl
// tests/shell/e2e_pacing_test.sh builds and uses it; run that script by hand with a third
// argument (seconds) for a longer measurement.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using SwapFn = void (*)(void*);
using CopySubBufferFn = void (*)(void*, unsigned long, int, int, int, int);
using GetProcFn = void* (*)(const char*);

std::atomic<unsigned long long> swaps{0};
std::atomic<CopySubBufferFn> realCopy{nullptr};

int counterFile() {
    static const int fd = [] {
        const char* path = std::getenv("SWAP_COUNTER_FILE");
        return path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    }();
    return fd;
}

void shown() {
    const unsigned long long count = ++swaps;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const unsigned long long ns =
        static_cast<unsigned long long>(now.tv_sec) * 1000000000ULL + now.tv_nsec;
    char line[64];
    // Fixed width, so each rewrite covers the previous one whole.
    const int n = std::snprintf(line, sizeof line, "%20llu %20llu\n", count, ns);
    if (counterFile() >= 0 && n > 0) (void)!pwrite(counterFile(), line, n, 0);
}

void countedCopy(void* display, unsigned long drawable, int x, int y, int w, int h) {
    realCopy.load()(display, drawable, x, y, w, h);
    shown();
}

} // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
    static const auto next = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (next) next(window);
    shown();
}

extern "C" void* SDL_GL_GetProcAddress(const char* name) {
    static const auto next = reinterpret_cast<GetProcFn>(dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress"));
    void* proc = next ? next(name) : nullptr;
    if (proc && name && std::strcmp(name, "glXCopySubBufferMESA") == 0) {
        realCopy = reinterpret_cast<CopySubBufferFn>(proc);
        return reinterpret_cast<void*>(&countedCopy);
    }
    return proc;
}
