/*
 * Turns GLSL text into linked programs and feeds them their uniforms. The make functions build
 * both sources, mostly by splicing user or default code into the templates, and hand them to link,
 * which compiles, links, throws on failure and wraps the program in a Shader. User code supplies
 * vert or frag, which main calls, and may itself call def_vert or def_frag for the default result.
 * The program has to be bound while send runs, and free flushes queued draws before deleting it.
 */
#include "engine/media/gfx/shader.h"

#include <array>
#include <stdexcept>

namespace mogu {
namespace {

// GLSL ES 1.00. A desktop GL 2.1 context compiles it as GLSL 1.10, which has no precision
// words: there they are defined away and the precision statement is left out.
const char* const kVertTemplate = R"(
#ifndef GL_ES
#define lowp
#define mediump
#define highp
#endif
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;

varying vec2 v_pos;
varying vec2 v_uv;
varying vec4 v_color;

vec4 def_vert() {
    return vec4(a_pos, 0.0, 1.0);
}

{{user}}

void main() {
    vec4 pos = vert(a_pos, a_uv, a_color);
    v_pos = a_pos;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = pos;
}
)";

const char* const kFragTemplate = R"(
#ifdef GL_ES
precision mediump float;
#else
#define lowp
#define mediump
#define highp
#endif

varying vec2 v_pos;
varying vec2 v_uv;
varying vec4 v_color;

uniform sampler2D u_tex;

vec4 def_frag() {
    return v_color * texture2D(u_tex, v_uv);
}

{{user}}

void main() {
    gl_FragColor = frag(v_pos, v_uv, v_color, u_tex);
{{discard}}
}
)";

// Only an alpha of exactly 0 is dropped; such a fragment writes nothing even with blending off.
const char* const kDiscard = R"(    if (gl_FragColor.a == 0.0) {
        discard;
    })";

const char* const kDefaultVert = R"(
vec4 vert(vec2 pos, vec2 uv, vec4 color) {
    return def_vert();
}
)";

const char* const kDefaultFrag = R"(
vec4 frag(vec2 pos, vec2 uv, vec4 color, sampler2D tex) {
    return def_frag();
}
)";

// Copies texels as they are: no tint and no discard, so the driver may take its plain copy
// path when blending is off.
const char* const kCopyFrag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_uv;
uniform sampler2D u_tex;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv);
}
)";

// The 8 and 11 are the lengths of the two markers. A template without a marker is left as it is,
// so the discard text has no effect on the vertex template.
std::string splice(std::string tmpl, const std::string& user, const char* discard = kDiscard) {
    const auto at = tmpl.find("{{user}}");
    if (at != std::string::npos) tmpl.replace(at, 8, user);
    const auto d = tmpl.find("{{discard}}");
    if (d != std::string::npos) tmpl.replace(d, 11, discard);
    return tmpl;
}

// Does not check the result: a stage that failed to compile makes the link fail, and link then
// reads its log.
GLuint compile(const GlApi& gl, GLenum kind, const std::string& src) {
    const GLuint s = gl.CreateShader(kind);
    const char* text = src.c_str();
    gl.ShaderSource(s, 1, &text, nullptr);
    gl.CompileShader(s);
    return s;
}

// The reported length counts the closing null, so 1 means an empty log. The text is cut at the
// first null to keep the terminator out of the string.
std::string shaderLog(const GlApi& gl, GLuint s) {
    GLint len = 0;
    gl.GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    if (len <= 1) return {};
    std::string log(static_cast<std::size_t>(len), '\0');
    gl.GetShaderInfoLog(s, len, nullptr, log.data());
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

std::string programLog(const GlApi& gl, GLuint p) {
    GLint len = 0;
    gl.GetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    if (len <= 1) return {};
    std::string log(static_cast<std::size_t>(len), '\0');
    gl.GetProgramInfoLog(p, len, nullptr, log.data());
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    return log;
}

} // namespace

namespace {

std::unique_ptr<Shader> link(GfxContext& ctx, const std::string& vertSrc,
                             const std::string& fragSrc, bool plain) {
    const auto& gl = ctx.gl();
    const GLuint vs = compile(gl, GL_VERTEX_SHADER, vertSrc);
    const GLuint fs = compile(gl, GL_FRAGMENT_SHADER, fragSrc);
    const GLuint prog = gl.CreateProgram();
    gl.AttachShader(prog, vs);
    gl.AttachShader(prog, fs);
    // Attribute locations take effect at link time, so they are set before it. The programs made
    // here share 0, 1 and 2, so one vertex layout fits them all.
    gl.BindAttribLocation(prog, 0, "a_pos");
    gl.BindAttribLocation(prog, 1, "a_uv");
    gl.BindAttribLocation(prog, 2, "a_color");
    gl.LinkProgram(prog);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(prog, GL_LINK_STATUS, &linked);
    std::string error;
    if (!linked) {
        if (auto log = shaderLog(gl, vs); !log.empty())
            error = "VERTEX SHADER " + log;
        else if (auto flog = shaderLog(gl, fs); !flog.empty())
            error = "FRAGMENT SHADER " + flog;
        // Both stages compiled cleanly but the program still would not link.
        else
            error = "SHADER LINK " + programLog(gl, prog);
    }
    // The logs have been read by now. The GL keeps an attached shader until its program goes, so a
    // linked program is unharmed.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    if (!linked) {
        // No Shader owns the program yet, so it is deleted here before the throw.
        gl.DeleteProgram(prog);
        throw std::runtime_error(error);
    }
    return std::make_unique<Shader>(ctx, prog, plain);
}

} // namespace

std::unique_ptr<Shader> makeShader(GfxContext& ctx, const std::string& vertUser,
                                   const std::string& fragUser) {
    return link(ctx, splice(kVertTemplate, vertUser.empty() ? kDefaultVert : vertUser),
                splice(kFragTemplate, fragUser.empty() ? kDefaultFrag : fragUser),
                vertUser.empty() && fragUser.empty());
}

std::unique_ptr<Shader> makeOpaqueShader(GfxContext& ctx) {
    return link(ctx, splice(kVertTemplate, kDefaultVert), splice(kFragTemplate, kDefaultFrag, ""),
                true);
}

std::unique_ptr<Shader> makeCopyShader(GfxContext& ctx) {
    return link(ctx, splice(kVertTemplate, kDefaultVert), kCopyFrag, true);
}

// Works on the program in use, so bind comes first. A name the program lacks gives location -1,
// which the GL ignores.
void Shader::send(const Uniform& uniforms) {
    const auto& gl = ctx_.gl();
    for (const auto& [name, value] : uniforms) {
        const GLint loc = gl.GetUniformLocation(glProgram_, name.c_str());
        if (const auto* n = std::get_if<double>(&value)) {
            gl.Uniform1f(loc, static_cast<GLfloat>(*n));
        } else if (const auto* m = std::get_if<Mat4>(&value)) {
            // The 16 values go over in stored order, narrowed to float. ES 2.0 allows no transpose
            // here, so they must already run column by column.
            std::array<GLfloat, 16> f{};
            for (int i = 0; i < 16; ++i)
                f[i] = static_cast<GLfloat>(m->m[i]);
            gl.UniformMatrix4fv(loc, 1, GL_FALSE, f.data());
        } else if (const auto* c = std::get_if<Color>(&value)) {
            // Channels go over as 0..255, not scaled to 0..1: a red of 255 arrives as 255.0.
            gl.Uniform3f(loc, static_cast<GLfloat>(c->r), static_cast<GLfloat>(c->g),
                         static_cast<GLfloat>(c->b));
        } else if (const auto* v = std::get_if<Vec2>(&value)) {
            gl.Uniform2f(loc, static_cast<GLfloat>(v->x), static_cast<GLfloat>(v->y));
        }
    }
}

void Shader::free() {
    if (glProgram_) ctx_.flushPendingDraws();
    ctx_.deleteProgram(glProgram_);
}

} // namespace mogu
