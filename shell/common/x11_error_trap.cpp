/*
 * Swaps Xlib's process-wide error handler for one that records the first error as text, and puts
 * the previous handler back on destruction. Xlib is reached through dlopen and dlsym, so the shell
 * does not link to it. Handler and text are global, so nested traps share one text and must end in
 * reverse order.
 */
#include "shell/common/x11_error_trap.h"

#ifdef __linux__
#include <dlfcn.h>
#endif

namespace mogu {

namespace {

// Cleared when a trap starts, not when it ends; Xlib's handler takes no user pointer, so the text
// cannot live in the trap.
std::string caught;

#ifdef __linux__
// Xlib's XErrorEvent, whose layout is part of its ABI; the shell has no Xlib headers.
struct XErrorEventAbi {
    int type;
    void* display;
    unsigned long resourceid;
    unsigned long serial;
    unsigned char error_code;
    unsigned char request_code;
    unsigned char minor_code;
};
using Handler = int (*)(void* display, XErrorEventAbi* event);
using SetHandler = Handler (*)(Handler);
using GetErrorText = int (*)(void* display, int code, char* buffer, int length);

GetErrorText errorText = nullptr;

int remember(void* display, XErrorEventAbi* event) {
    if (!caught.empty()) return 0;
    char text[160] = "";
    if (errorText) errorText(display, event->error_code, text, sizeof text);
    // Without a text from Xlib, error 2 on request 150, minor 3 reads "X error 2, request 150.3".
    caught = std::string(*text ? text : "X error " + std::to_string(event->error_code)) +
             ", request " + std::to_string(event->request_code) + "." +
             std::to_string(event->minor_code);
    return 0;
}
#endif

} // namespace

X11ErrorTrap::X11ErrorTrap() {
    caught.clear();
#ifdef __linux__
    // Only a library already loaded (by SDL's X11 driver) is of interest.
    library_ = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    // A null library_ tells the destructor that no handler was replaced.
    if (!library_) return;
    auto set = reinterpret_cast<SetHandler>(dlsym(library_, "XSetErrorHandler"));
    errorText = reinterpret_cast<GetErrorText>(dlsym(library_, "XGetErrorText"));
    if (!set) {
        dlclose(library_);
        library_ = nullptr;
        return;
    }
    previous_ = reinterpret_cast<void*>(set(remember));
#endif
}

X11ErrorTrap::~X11ErrorTrap() {
#ifdef __linux__
    if (!library_) return;
    auto set = reinterpret_cast<SetHandler>(dlsym(library_, "XSetErrorHandler"));
    set(reinterpret_cast<Handler>(previous_));
    // Gives back the reference that dlopen took; RTLD_NOLOAD still counts one.
    dlclose(library_);
#endif
}

const std::string& X11ErrorTrap::firstError() const {
    return caught;
}

} // namespace mogu
