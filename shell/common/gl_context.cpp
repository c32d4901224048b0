#include "shell/common/gl_context.h"

#include "shell/common/x11_error_trap.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace mogu {

namespace {

void requestAttributes(GlFlavor flavor) {
    SDL_GL_ResetAttributes();
    if (flavor == GlFlavor::Es2) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        // No profile: a legacy context, which any driver gives at its highest version.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#ifdef __EMSCRIPTEN__
    // An opaque canvas, as a desktop window is: the page never shows through the game.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#endif
    // The scene is drawn into the engine's own frame buffer (which has its own depth and
    // stencil); the window only takes one full-screen copy of it, so samples, depth and
    // stencil here would change no pixel and cost a software driver a good share of a frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

// Windows' built-in software renderer answers a legacy request with GL 1.1, which has no
// shaders: only a desktop context of version 2 or later will do.
bool desktopVersionUsable() {
    auto getString = reinterpret_cast<const GLubyte*(GL_APIENTRY*)(GLenum)>(
        SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const auto* version = reinterpret_cast<const char*>(getString(GL_VERSION));
    int major = 0;
    return version && std::sscanf(version, "%d", &major) == 1 && major >= 2;
}

bool tryCreate(GlWindow& gl, GlFlavor flavor, const char* title, int x, int y, int width,
               int height, Uint32 flags) {
    gl.window = SDL_CreateWindow(title, x, y, width, height, flags | SDL_WINDOW_OPENGL);
    if (!gl.window) return false;
    gl.context = SDL_GL_CreateContext(gl.window);
    gl.flavor = flavor;
    if (gl.context && (flavor == GlFlavor::Es2 || desktopVersionUsable())) return true;
    if (gl.context) {
        SDL_GL_DeleteContext(gl.context);
        SDL_SetError("the driver offers neither OpenGL ES 2.0 nor OpenGL 2.1");
    }
    SDL_DestroyWindow(gl.window);
    gl = {};
    return false;
}

} // namespace

GlWindow createGlWindow(const char* title, int x, int y, int width, int height, Uint32 flags,
                        std::optional<GlFlavor> only) {
    GlWindow gl;
    X11ErrorTrap xErrors;
#ifdef __EMSCRIPTEN__
    // A page offers WebGL, which is ES 2.0, or nothing.
    only = GlFlavor::Es2;
#endif
    for (GlFlavor flavor : {GlFlavor::Es2, GlFlavor::Desktop21}) {
        if (only && *only != flavor) continue;
        requestAttributes(flavor);
        if (tryCreate(gl, flavor, title, x, y, width, height, flags)) return gl;
    }
    std::string message = std::string("cannot create an OpenGL window: ") + SDL_GetError();
    if (!xErrors.firstError().empty()) message += " (X error: " + xErrors.firstError() + ")";
    throw std::runtime_error(message);
}

void destroyGlWindow(GlWindow& gl) {
    if (gl.context) SDL_GL_DeleteContext(gl.context);
    if (gl.window) SDL_DestroyWindow(gl.window);
    gl = {};
}

void* glProcAddress(const char* name) {
    if (void* fn = SDL_GL_GetProcAddress(name)) return fn;
    return SDL_GL_GetProcAddress((std::string(name) + "EXT").c_str());
}

ShellGl ShellGl::load() {
    ShellGl gl;
    auto get = [](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(glProcAddress(name));
        if (!fn) throw std::runtime_error(std::string("missing GL function ") + name);
    };
    get(gl.clearColor, "glClearColor");
    get(gl.clear, "glClear");
    get(gl.viewport, "glViewport");
    get(gl.readPixels, "glReadPixels");
    get(gl.bindFramebuffer, "glBindFramebuffer");
    get(gl.getIntegerv, "glGetIntegerv");
    get(gl.pixelStorei, "glPixelStorei");
    get(gl.finish, "glFinish");
    return gl;
}

} // namespace mogu
