#include "shell/common/gl_context.h"

#include <stdexcept>
#include <string>
#include <type_traits>

namespace mogu {

namespace {

void requestAttributes(bool multisample) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? 4 : 0);
}

bool tryCreate(GlWindow& gl, const char* title, int x, int y, int width, int height, Uint32 flags) {
    gl.window = SDL_CreateWindow(title, x, y, width, height, flags | SDL_WINDOW_OPENGL);
    if (!gl.window) return false;
    gl.context = SDL_GL_CreateContext(gl.window);
    if (gl.context) return true;
    SDL_DestroyWindow(gl.window);
    gl.window = nullptr;
    return false;
}

} // namespace

GlWindow createGlWindow(const char* title, int x, int y, int width, int height, Uint32 flags,
                        bool antialias) {
    GlWindow gl;
    // Antialiasing is welcome but not required: retry without it before giving up.
    for (bool multisample : {true, false}) {
        if (multisample && !antialias) continue;
        requestAttributes(multisample);
        if (tryCreate(gl, title, x, y, width, height, flags)) return gl;
    }
    throw std::runtime_error(std::string("cannot create an OpenGL ES 2.0 window: ") +
                             SDL_GetError());
}

void destroyGlWindow(GlWindow& gl) {
    if (gl.context) SDL_GL_DeleteContext(gl.context);
    if (gl.window) SDL_DestroyWindow(gl.window);
    gl = {};
}

ShellGl ShellGl::load() {
    ShellGl gl;
    auto get = [](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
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
