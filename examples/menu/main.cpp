#include "examples/menu/menu.h"
#include "shell/sdl/sdl_platform.h"

#include <exception>
#include <iostream>

int main() {
    try {
        mogu::SdlPlatform platform({"Menu", 600, 600});
        mogu::Engine engine(platform, mogu::examples::menuOptions());
        mogu::examples::runMenu(engine);
        return platform.run();
    } catch (const std::exception& e) {
        std::cerr << "error while running application: " << e.what() << std::endl;
        return 1;
    }
}
