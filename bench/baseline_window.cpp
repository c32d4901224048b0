// The least a program can do to show the game's window: start SDL video, open the same window
// with the same OpenGL ES 2.0 context, clear and present one frame.
#include "bench/startup_clock.h"
#include "shell/common/gl_context.h"
#include "shell/common/window_config.h"

#include <exception>
#include <iostream>

int main() {
    try {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
        mogu::GlWindow gl = mogu::createGlWindow(
            mogu::kMainWindow.title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
            mogu::kMainWindow.width, mogu::kMainWindow.height,
            SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_INPUT_FOCUS);
        const mogu::ShellGl shellGl = mogu::ShellGl::load();
        shellGl.clearColor(0, 0, 0, 1);
        shellGl.clear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(gl.window);
        mogu::bench::printStamp("frame");
        std::_Exit(0);
    } catch (const std::exception& e) {
        std::cerr << "baseline: " << e.what() << std::endl;
        return 1;
    }
}
