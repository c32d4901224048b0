#pragma once

#include "engine/core/color.h"
#include "engine/core/mat4.h"
#include "engine/core/vec2.h"
#include "engine/media/gfx/content_stamp.h"
#include "engine/media/gfx/gfx_context.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace mogu {

// A uniform value: one float, a 4x4 matrix, a colour (three floats, channels 0..255) or two
// floats.
using UniformValue = std::variant<double, Mat4, Color, Vec2>;
using Uniform = std::map<std::string, UniformValue>;

// A linked program of one vertex and one fragment stage.
class Shader {
  public:
    // `plain`: the engine's own stages, which place each vertex where it says and colour
    // each fragment from its vertices and texture alone.
    Shader(GfxContext& ctx, GLuint program, bool plain = false)
        : ctx_(ctx), glProgram_(program), stamp_(newContentStamp()), plain_(plain) {}
    ~Shader() { free(); }
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    GLuint glProgram() const { return glProgram_; }
    uint64_t stamp() const { return stamp_; }
    // Whether user code may move vertices or colour fragments from anything else: the
    // program's own uniforms carried over from earlier draws, for one.
    bool plain() const { return plain_; }
    void bind() { ctx_.pushProgram(glProgram_); }
    void unbind() { ctx_.popProgram(); }
    // Sets each named uniform of the bound program.
    void send(const Uniform& uniforms);
    void free();

  private:
    GfxContext& ctx_;
    GLuint glProgram_ = 0;
    uint64_t stamp_;
    bool plain_;
};

// The shader a draw asks for: none (the default shader), one given directly, or the name it
// was registered under, looked up when the draw is queued.
struct ShaderRef {
    ShaderRef() = default;
    ShaderRef(std::nullptr_t) {}
    ShaderRef(Shader* s) : shader(s) {}
    ShaderRef(std::string n) : name(std::move(n)) {}
    ShaderRef(const char* n) : name(n) {}

    bool empty() const { return !shader && !name; }

    Shader* shader = nullptr;
    std::optional<std::string> name;
};

// Builds a program from the fixed templates with the user code spliced in; absent code
// means the default pass-through. Throws "VERTEX SHADER <log>" or "FRAGMENT SHADER <log>"
// when linking fails.
std::unique_ptr<Shader> makeShader(GfxContext& ctx, const std::string& vertUser = {},
                                   const std::string& fragUser = {});
// The default shader without the discard of transparent fragments, for draws that are known
// to give opaque fragments only and go unblended: a discard keeps the driver off its faster
// paths.
std::unique_ptr<Shader> makeOpaqueShader(GfxContext& ctx);
// The default vertex stage with a fragment stage that returns the texel untouched.
std::unique_ptr<Shader> makeCopyShader(GfxContext& ctx);

} // namespace mogu
