// The program's entry in a browser page: the same window, engine and game as on the desktop,
// with the frame loop handed to the page's animation frames.
#include "game/game.h"
#include "shell/common/stderr_line.h"
#include "shell/sdl/sdl_platform.h"
#include "shell/web/page.h"

#include <exception>
#include <string>

int main() {
    try {
        // The page keeps running after this routine returns: both live as long as the page.
        static mogu::SdlPlatform platform;
        static mogu::Engine engine(platform, mogu::game::options());
        mogu::game::boot(engine);
        mogu::focusCanvas();
        return platform.run();
    } catch (const std::exception& e) {
        const std::string message = std::string("error while running application: ") + e.what();
        mogu::writeStderrLine(message);
        mogu::showFatalMessage(message);
        return 1;
    }
}
