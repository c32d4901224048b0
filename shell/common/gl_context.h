#pragma once

#include <GLES2/gl2.h>
#include <SDL.h>

namespace mogu {

// A window with its OpenGL ES 2.0 context, current on the creating thread.
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// Creates the window (SDL_WINDOW_OPENGL is added to `flags`) with an ES 2.0 context: 8-bit
// colour and alpha, depth 24, stencil 8, and with `antialias` multisampled when the driver
// offers it. Throws std::runtime_error carrying SDL's message when no window or context can
// be made.
GlWindow createGlWindow(const char* title, int x, int y, int width, int height, Uint32 flags,
                        bool antialias = true);
void destroyGlWindow(GlWindow& gl);

// The few GL entry points the shell calls itself (clearing, reading back the frame).
struct ShellGl {
    PFNGLCLEARCOLORPROC clearColor = nullptr;
    PFNGLCLEARPROC clear = nullptr;
    PFNGLVIEWPORTPROC viewport = nullptr;
    PFNGLREADPIXELSPROC readPixels = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGETINTEGERVPROC getIntegerv = nullptr;
    PFNGLPIXELSTOREIPROC pixelStorei = nullptr;
    PFNGLFINISHPROC finish = nullptr;

    // Loads them from the current context.
    static ShellGl load();
};

} // namespace mogu
