// The program's entry: open the window, start the engine and the game in it, and run the
// frame loop until the window is closed.
#include "game/game.h"
#include "shell/common/standard_streams.h"
#include "shell/common/stderr_line.h"
#include "shell/sdl/sdl_platform.h"

#include <exception>
#include <string>

int main() {
    mogu::openClosedStandardStreams();
    mogu::ignoreBrokenPipes();
    try {
        mogu::SdlPlatform platform;
        mogu::Engine engine(platform, mogu::game::options());
        mogu::game::boot(engine);
        return platform.run();
    } catch (const std::exception& e) {
        mogu::writeStderrLine(std::string("error while running application: ") + e.what());
        return 1;
    }
}
