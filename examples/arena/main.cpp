#include "examples/arena/arena.h"
#include "shell/sdl/sdl_platform.h"

#include <exception>
#include <iostream>

int main() {
    try {
        mogu::SdlPlatform platform({"Arena", 600, 600});
        mogu::Engine engine(platform, mogu::examples::arenaOptions());
        mogu::examples::runArena(engine);
        return platform.run();
    } catch (const std::exception& e) {
        std::cerr << "error while running application: " << e.what() << std::endl;
        return 1;
    }
}
