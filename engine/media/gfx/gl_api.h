/*
 * Holds the GL entry points as plain function pointers, so that calls go to whatever the
 * platform's lookup returned. One macro list drives both halves: it is expanded here to declare
 * the members and again in load to fill them, which keeps the two in step. A GlApi has to come
 * from load before it is used; one made by default has null in every pointer. After that, calls
 * read like the GL's own without the prefix, as in gl.Clear(GL_COLOR_BUFFER_BIT). Copies are
 * interchangeable, since the struct holds pointers and owns nothing.
 */
#pragma once

// GL types and constants only: entry points come from the platform at run time.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <functional>

namespace mogu {

// The OpenGL ES 2.0 entry points the renderer uses, loaded once from the platform.
struct GlApi {
// Each entry gives the function's name twice because the preprocessor cannot change case: the
// first form names the member and, after "gl", the string looked up, and the second completes the
// pointer type from the GL headers. X(BindBuffer, BINDBUFFER) thus becomes a member BindBuffer of
// type PFNGLBINDBUFFERPROC, loaded from "glBindBuffer". Adding a line makes that function
// required, since load throws when the lookup has no answer for it; a function that may be absent
// belongs outside the list, like ReleaseShaderCompiler. Each line but the last needs its trailing
// backslash. The macro stays defined because load expands it too.
#define MOGU_GL_FUNCS(X)                                                                           \
    X(ActiveTexture, ACTIVETEXTURE)                                                                \
    X(AttachShader, ATTACHSHADER)                                                                  \
    X(BindAttribLocation, BINDATTRIBLOCATION)                                                      \
    X(BindBuffer, BINDBUFFER)                                                                      \
    X(BindFramebuffer, BINDFRAMEBUFFER)                                                            \
    X(BindRenderbuffer, BINDRENDERBUFFER)                                                          \
    X(BindTexture, BINDTEXTURE)                                                                    \
    X(BlendFuncSeparate, BLENDFUNCSEPARATE)                                                        \
    X(BufferData, BUFFERDATA)                                                                      \
    X(BufferSubData, BUFFERSUBDATA)                                                                \
    X(Clear, CLEAR)                                                                                \
    X(ClearColor, CLEARCOLOR)                                                                      \
    X(CompileShader, COMPILESHADER)                                                                \
    X(CopyTexSubImage2D, COPYTEXSUBIMAGE2D)                                                        \
    X(CreateProgram, CREATEPROGRAM)                                                                \
    X(CreateShader, CREATESHADER)                                                                  \
    X(DeleteBuffers, DELETEBUFFERS)                                                                \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS)                                                      \
    X(DeleteProgram, DELETEPROGRAM)                                                                \
    X(DeleteRenderbuffers, DELETERENDERBUFFERS)                                                    \
    X(DeleteShader, DELETESHADER)                                                                  \
    X(DeleteTextures, DELETETEXTURES)                                                              \
    X(Disable, DISABLE)                                                                            \
    X(DrawElements, DRAWELEMENTS)                                                                  \
    X(Enable, ENABLE)                                                                              \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)                                            \
    X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER)                                            \
    X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D)                                                  \
    X(GenBuffers, GENBUFFERS)                                                                      \
    X(GenFramebuffers, GENFRAMEBUFFERS)                                                            \
    X(GenRenderbuffers, GENRENDERBUFFERS)                                                          \
    X(GenTextures, GENTEXTURES)                                                                    \
    X(GetFloatv, GETFLOATV)                                                                        \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)                                                        \
    X(GetProgramiv, GETPROGRAMIV)                                                                  \
    X(GetShaderInfoLog, GETSHADERINFOLOG)                                                          \
    X(GetShaderiv, GETSHADERIV)                                                                    \
    X(GetUniformLocation, GETUNIFORMLOCATION)                                                      \
    X(LinkProgram, LINKPROGRAM)                                                                    \
    X(PixelStorei, PIXELSTOREI)                                                                    \
    X(ReadPixels, READPIXELS)                                                                      \
    X(RenderbufferStorage, RENDERBUFFERSTORAGE)                                                    \
    X(Scissor, SCISSOR)                                                                            \
    X(ShaderSource, SHADERSOURCE)                                                                  \
    X(TexImage2D, TEXIMAGE2D)                                                                      \
    X(TexParameteri, TEXPARAMETERI)                                                                \
    X(TexSubImage2D, TEXSUBIMAGE2D)                                                                \
    X(Uniform1f, UNIFORM1F)                                                                        \
    X(Uniform2f, UNIFORM2F)                                                                        \
    X(Uniform3f, UNIFORM3F)                                                                        \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV)                                                          \
    X(UseProgram, USEPROGRAM)                                                                      \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)                                                    \
    X(Viewport, VIEWPORT)

// Turns each entry into one pointer member: X(Clear, CLEAR) becomes PFNGLCLEARPROC Clear =
// nullptr. The semicolon sits inside the macro, so the entries need nothing between them, and the
// type comes from the GL headers, so a misspelt second form fails to compile. The members start as
// null so that a GlApi that did not go through load holds no stray addresses; calling through one
// in that state is undefined. The helper macro is dropped right after use and does not reach the
// files that include this header.
#define MOGU_GL_MEMBER(name, upper) PFNGL##upper##PROC name = nullptr;
    MOGU_GL_FUNCS(MOGU_GL_MEMBER)
#undef MOGU_GL_MEMBER
    // Optional: desktop GL 2.1 has no glReleaseShaderCompiler. Null when absent.
    PFNGLRELEASESHADERCOMPILERPROC ReleaseShaderCompiler = nullptr;

    // Resolves every entry point; throws naming the first one the platform lacks.
    static GlApi load(const std::function<void*(const char*)>& lookup);
};

} // namespace mogu
