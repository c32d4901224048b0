/*
 * Fills a GlApi by asking the lookup for each name with "gl" in front, such as glClear for Clear.
 * A null answer throws, except for ReleaseShaderCompiler, which may stay null.
 */
#include "engine/media/gfx/gl_api.h"

#include <stdexcept>
#include <string>

namespace mogu {

GlApi GlApi::load(const std::function<void*(const char*)>& lookup) {
    GlApi gl;
#define MOGU_GL_LOAD(name, upper)                                                                  \
    gl.name = reinterpret_cast<PFNGL##upper##PROC>(lookup("gl" #name));                            \
    if (!gl.name) throw std::runtime_error("Missing GL function: gl" #name);
    MOGU_GL_FUNCS(MOGU_GL_LOAD)
#undef MOGU_GL_LOAD
    gl.ReleaseShaderCompiler =
        reinterpret_cast<PFNGLRELEASESHADERCOMPILERPROC>(lookup("glReleaseShaderCompiler"));
    return gl;
}

} // namespace mogu
