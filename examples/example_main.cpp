#include "examples/example_main.h"

#include "shell/common/standard_streams.h"
#include "shell/common/stderr_line.h"
#include "shell/sdl/sdl_platform.h"

#include <exception>
#include <string>

namespace mogu::examples {

int runExampleProgram(const char* title, const EngineOptions& options, void (*setup)(Engine&)) {
    openClosedStandardStreams();
    ignoreBrokenPipes();
    try {
        SdlPlatform platform({title, 600, 600});
        Engine engine(platform, options);
        // An example that quits ends the program: a window that no longer draws stays no more.
        engine.onCleanup([&platform] { platform.stop(); });
        setup(engine);
        return platform.run();
    } catch (const std::exception& e) {
        writeStderrLine(std::string("error while running application: ") + e.what());
        return 1;
    }
}

} // namespace mogu::examples
