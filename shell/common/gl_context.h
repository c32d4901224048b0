#pragma once

#include <GLES2/gl2.h>
#include <SDL.h>
#include <optional>

namespace mogu {

// The kind of context behind the GL calls. Desktop GL 2.1 takes the same calls and the same
// GLSL ES 1.00 shaders (the renderer's prelude maps the precision words away); it serves
// where the driver offers no ES 2.0, as on most Windows drivers.
enum class GlFlavor { Es2, Desktop21 };

// A window with its OpenGL context, current on the creating thread.
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlFlavor flavor = GlFlavor::Es2;
};

// Creates the window (SDL_WINDOW_OPENGL is added to `flags`) with an ES 2.0 context, or a
// desktop GL 2.1 one when the driver offers no ES (`only` restricts the choice): 8-bit colour
// and alpha, double-buffered, with no multisampling, depth or stencil. Throws
// std::runtime_error carrying SDL's message when no window or context can be made.
GlWindow createGlWindow(const char* title, int x, int y, int width, int height, Uint32 flags,
                        std::optional<GlFlavor> only = std::nullopt);
void destroyGlWindow(GlWindow& gl);

// An entry point of the current context. Desktop GL 2.1 drivers may offer the frame buffer
// calls only under their older EXT names; those are taken when the plain name is missing.
void* glProcAddress(const char* name);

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
