// The least a program can do to draw as the game draws: the same plain window and OpenGL ES
// 2.0 context, storage for the game's two atlas sheets (2048 x 2048 and 2048 x 1024 RGBA,
// filled band by band), and each frame a blended, textured quad from each sheet drawn into a
// 600 x 600 frame buffer texture that is then drawn to the window. Whatever this costs above
// the bare window is the driver's price for drawing textures at all; the game's own share is
// what it costs above this. With --frames N: N frames at 60 Hz, their whole-process CPU (after
// a second to settle), then the peak resident memory.
#include "bench/process_figures.h"
#include "engine/media/gfx/gl_api.h"
#include "shell/common/gl_context.h"
#include "shell/common/window_config.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

constexpr const char* kVertex = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos, 0.0, 1.0);
})";

constexpr const char* kFragment = R"(
precision mediump float;
varying vec2 v_uv;
varying vec4 v_color;
uniform sampler2D u_tex;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
})";

GLuint shader(const mogu::GlApi& gl, GLenum type, const char* source) {
    const GLuint s = gl.CreateShader(type);
    gl.ShaderSource(s, 1, &source, nullptr);
    gl.CompileShader(s);
    return s;
}

GLuint program(const mogu::GlApi& gl) {
    const GLuint p = gl.CreateProgram();
    gl.AttachShader(p, shader(gl, GL_VERTEX_SHADER, kVertex));
    gl.AttachShader(p, shader(gl, GL_FRAGMENT_SHADER, kFragment));
    gl.BindAttribLocation(p, 0, "a_pos");
    gl.BindAttribLocation(p, 1, "a_uv");
    gl.BindAttribLocation(p, 2, "a_color");
    gl.LinkProgram(p);
    return p;
}

GLuint texture(const mogu::GlApi& gl, int width, int height) {
    GLuint t = 0;
    gl.GenTextures(1, &t);
    gl.BindTexture(GL_TEXTURE_2D, t);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return t;
}

// A sheet's storage with every row written, a band at a time as the game writes its pictures.
GLuint sheet(const mogu::GlApi& gl, int rows) {
    const GLuint t = texture(gl, 2048, rows);
    constexpr int kBand = 32; // 256 KiB
    std::vector<unsigned char> band(size_t(2048) * kBand * 4);
    for (int y = 0; y < rows; y += kBand) {
        for (size_t i = 0; i < band.size(); ++i)
            band[i] = static_cast<unsigned char>(i * 7 + size_t(y));
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, y, 2048, kBand, GL_RGBA, GL_UNSIGNED_BYTE,
                         band.data());
    }
    return t;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const int frames =
            argc > 2 && std::strcmp(argv[1], "--frames") == 0 ? std::atoi(argv[2]) : 300;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
        mogu::GlWindow window = mogu::createGlWindow(
            mogu::kMainWindow.title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
            mogu::kMainWindow.width, mogu::kMainWindow.height,
            SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_INPUT_FOCUS);
        const mogu::GlApi gl = mogu::GlApi::load(mogu::glProcAddress);
        gl.UseProgram(program(gl));
        const GLuint sheets[] = {sheet(gl, 2048), sheet(gl, 1024)};
        const int w = mogu::kMainWindow.width, h = mogu::kMainWindow.height;
        const GLuint target = texture(gl, w, h);
        GLuint fb = 0;
        gl.GenFramebuffers(1, &fb);
        gl.BindFramebuffer(GL_FRAMEBUFFER, fb);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        // x, y, u, v, r, g, b, a: the whole target, from the sheet's top left 600 x 600.
        const float s = float(w) / 2048;
        const float quad[] = {-1, -1, 0, s, 1, 1, 1, 1, 1, -1, s, s, 1, 1, 1, 1,
                              -1, 1,  0, 0, 1, 1, 1, 1, 1, 1,  s, 0, 1, 1, 1, 1};
        gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 32, quad);
        gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, quad + 2);
        gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 32, quad + 4);
        const GLushort corners[] = {0, 1, 2, 2, 1, 3};
        for (GLuint i = 0; i < 3; ++i)
            gl.EnableVertexAttribArray(i);
        gl.Enable(GL_BLEND);
        gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

        auto due = std::chrono::steady_clock::now();
        auto show = [&] {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            gl.BindFramebuffer(GL_FRAMEBUFFER, fb);
            gl.Viewport(0, 0, w, h);
            gl.ClearColor(0, 0, 0, 1);
            gl.Clear(GL_COLOR_BUFFER_BIT);
            for (const GLuint sh : sheets) {
                gl.BindTexture(GL_TEXTURE_2D, sh);
                gl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, corners);
            }
            gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            gl.BindTexture(GL_TEXTURE_2D, target);
            gl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, corners);
            SDL_GL_SwapWindow(window.window);
            due += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(due);
        };
        mogu::bench::measureFramesAndExit("drawing", frames, show);
    } catch (const std::exception& e) {
        std::cerr << "drawing window: " << e.what() << std::endl;
        return 1;
    }
}
