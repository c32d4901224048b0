// The program's entry: open the window, start what runs in it, run the frame loop until the
// window is closed.
#include "shell/common/gl_context.h"
#include "shell/sdl/sdl_platform.h"

#include <exception>
#include <iostream>

namespace {

// Keeps the window black until the game's start-up takes its place.
void showBlackScreen(mogu::Platform& platform) {
    auto clearColor = reinterpret_cast<PFNGLCLEARCOLORPROC>(platform.glProcAddress("glClearColor"));
    auto clear = reinterpret_cast<PFNGLCLEARPROC>(platform.glProcAddress("glClear"));
    platform.setFrameCallback([clearColor, clear](double) {
        clearColor(0, 0, 0, 1);
        clear(GL_COLOR_BUFFER_BIT);
    });
}

} // namespace

int main() {
    try {
        mogu::SdlPlatform platform;
        showBlackScreen(platform);
        return platform.run();
    } catch (const std::exception& e) {
        std::cerr << "error while running application: " << e.what() << std::endl;
        return 1;
    }
}
