// Linked into every program of an instrumented build, so a report fails the run whoever
// starts it (ctest, a script, a person) with no environment to remember.
#include <dlfcn.h>

extern "C" {

// intercept_tls_get_addr=0: GCC 12's runtime takes a thread's dynamic TLS block for an old
// glibc layout whenever the block lands 16 bytes into a page, reads a bogus range from the
// words before it and crashes the leak checker at exit ("Tracer caught signal 11"). Mesa's
// driver threads have such blocks, so GL tests failed now and then after passing.
const char* __asan_default_options() {
    return "detect_leaks=1:halt_on_error=1:strict_string_checks=1:"
           "detect_stack_use_after_return=1:check_initialization_order=1:"
           "intercept_tls_get_addr=0";
}

const char* __lsan_default_options() {
    return "print_suppressions=0";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

// Only third-party code is named here, never ours: Mesa's software rasteriser keeps its
// tile and shader caches until the process ends, and libdbus the connection state SDL's X11
// video opens and, unasked, never shuts down (a program that returns from its loop sees it).
const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libdbus-1.so\n";
}

const char* __tsan_default_options() {
    return "halt_on_error=1:second_deadlock_stack=1";
}

// Mesa's rasteriser threads wait on fences whose mutex the main thread then destroys; the
// driver is not instrumented, so ThreadSanitizer sees the destroy but not the wait's end. It
// reports that as a race or, when the thread still holds the lock, as the destroy of a locked
// mutex, with only driver frames on the other side.
const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\nmutex:swrast_dri.so\n";
}
}

namespace {

// Mesa unloads its driver before LeakSanitizer looks, which would leave the driver's
// allocations nameless and so unsuppressible; holding the libraries keeps them named.
[[maybe_unused]] const bool kMesaHeld = [] {
    const char* const libs[] = {MOGU_MESA_LIBRARIES nullptr};
    for (const char* lib : libs)
        if (lib) dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    return true;
}();

} // namespace
