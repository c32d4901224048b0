// The least a program can do to show the game's window: start SDL video, open the same plain
// window with the same OpenGL ES 2.0 context, then clear and present 10 frames at 60 Hz,
// stamping after the 10th swap. With --frames N it goes on: N more frames idle at 60 Hz,
// their whole-process CPU (after a second to settle), then the peak resident memory.
#include "bench/process_figures.h"
#include "bench/startup_clock.h"
#include "shell/common/gl_context.h"
#include "shell/common/window_config.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <thread>

int main(int argc, char** argv) {
    try {
        const int frames =
            argc > 2 && std::strcmp(argv[1], "--frames") == 0 ? std::atoi(argv[2]) : 0;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
        mogu::GlWindow gl = mogu::createGlWindow(
            mogu::kMainWindow.title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
            mogu::kMainWindow.width, mogu::kMainWindow.height,
            SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_INPUT_FOCUS);
        const mogu::ShellGl shellGl = mogu::ShellGl::load();
        // Frames due on a 60 Hz grid, as the game's limiter paces them.
        auto due = std::chrono::steady_clock::now();
        auto clearAndSwap = [&] {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            shellGl.clearColor(0, 0, 0, 1);
            shellGl.clear(GL_COLOR_BUFFER_BIT);
            SDL_GL_SwapWindow(gl.window);
        };
        auto wait = [&] {
            due += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(due);
        };
        auto show = [&] {
            clearAndSwap();
            wait();
        };
        constexpr int kShown = 10;
        for (int i = 1; i < kShown; ++i)
            show();
        clearAndSwap();
        mogu::bench::printStamp("frame");
        if (frames == 0) std::_Exit(0);
        wait();
        mogu::bench::measureFramesAndExit("idle", frames, show);
    } catch (const std::exception& e) {
        std::cerr << "baseline: " << e.what() << std::endl;
        return 1;
    }
}
