#include "shell/sdl/sub_buffer_present.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <string_view>

namespace mogu {

namespace {

template <typename F> F glxFunction(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

bool hasExtension(std::string_view list, std::string_view name) {
    while (!list.empty()) {
        const size_t space = list.find(' ');
        if (list.substr(0, space) == name) return true;
        if (space == std::string_view::npos) break;
        list.remove_prefix(space + 1);
    }
    return false;
}

} // namespace

SubBufferPresent SubBufferPresent::forCurrentContext() {
    SubBufferPresent p;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return p;
    // GLX's own entry points: the shell has no GLX headers, and SDL may not use GLX at all.
    const auto currentDisplay = glxFunction<void* (*)()>("glXGetCurrentDisplay");
    const auto currentDrawable = glxFunction<unsigned long (*)()>("glXGetCurrentDrawable");
    const auto currentContext = glxFunction<void* (*)()>("glXGetCurrentContext");
    const auto queryContext = glxFunction<int (*)(void*, void*, int, int*)>("glXQueryContext");
    const auto extensions = glxFunction<const char* (*)(void*, int)>("glXQueryExtensionsString");
    if (!currentDisplay || !currentDrawable || !currentContext || !queryContext || !extensions)
        return p;
    void* display = currentDisplay();
    void* context = currentContext();
    if (!display || !context) return p; // the context is EGL's
    constexpr int kGlxScreen = 0x800C;
    int screen = 0;
    if (queryContext(display, context, kGlxScreen, &screen) != 0) return p;
    const char* list = extensions(display, screen);
    if (!list || !hasExtension(list, "GLX_MESA_copy_sub_buffer")) return p;
    p.copy_ = glxFunction<CopySubBuffer>("glXCopySubBufferMESA");
    p.display_ = display;
    p.drawable_ = currentDrawable();
    if (!p.drawable_) p.copy_ = nullptr;
    return p;
}

void SubBufferPresent::present(std::span<const WindowRect> rects) const {
    // One copy of the box around them all: each copy flushes the GL and makes the X server
    // a round of work, and one call per frame shown keeps frames countable from outside.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (const WindowRect& r : rects) {
        if (r.width <= 0 || r.height <= 0) continue;
        x0 = any ? std::min(x0, r.x) : r.x;
        y0 = any ? std::min(y0, r.y) : r.y;
        x1 = any ? std::max(x1, r.x + r.width) : r.x + r.width;
        y1 = any ? std::max(y1, r.y + r.height) : r.y + r.height;
        any = true;
    }
    if (any) copy_(display_, drawable_, x0, y0, x1 - x0, y1 - y0);
}

} // namespace mogu
