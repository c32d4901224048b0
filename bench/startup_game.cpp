// The real program's start-up, stamped: the same platform, engine and game as shell/main.cpp,
// printing when the first frame is finished and when the frame that raised "load" is, then
// leaving at once. With --battle it goes on: Enter on the menu, a second of battle, then the
// peak resident memory ("peak_rss_kib").
#include "bench/forwarding_platform.h"
#include "bench/startup_clock.h"
#include "engine/api.h"
#include "game/game.h"
#include "shell/sdl/sdl_platform.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

namespace {

long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

void pushKey(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&e);
}

// Watches the engine after each of its frames. Scene switches clear the engine's own event
// handlers, so the watch sits on the platform's frame callback instead.
class StampingPlatform final : public mogu::bench::ForwardingPlatform {
  public:
    StampingPlatform(mogu::Platform& inner, bool battle)
        : ForwardingPlatform(inner), battle_(battle) {}
    void watch(mogu::Engine& k) { k_ = &k; }
    void setFrameCallback(std::function<void(double)> cb) override {
        ForwardingPlatform::setFrameCallback([this, cb = std::move(cb)](double t) {
            cb(t);
            if (k_) afterFrame(*k_);
        });
    }

  private:
    void afterFrame(mogu::Engine& k) {
        if (!framed_) mogu::bench::printStamp("frame");
        framed_ = true;
        if (!k.isLoaded()) return;
        if (!loaded_) {
            mogu::bench::printStamp("load");
            if (!battle_) std::_Exit(0);
        }
        loaded_ = true;
        // Presses Enter once the menu shows, then reports after 60 battle frames.
        if (step_ == 0 && !k.get("logo").empty()) {
            pushKey(SDL_KEYDOWN);
            step_ = 1;
        } else if (step_ == 1) {
            pushKey(SDL_KEYUP);
            step_ = 2;
        } else if (step_ == 2 && !k.get("charm").empty() && ++battleFrames_ == 60) {
            std::printf("peak_rss_kib %ld\nobjects %d\n", peakResidentKiB(),
                        k.debug().numObjects());
            std::fflush(stdout);
            std::_Exit(0);
        }
    }

    bool battle_;
    mogu::Engine* k_ = nullptr;
    bool framed_ = false;
    bool loaded_ = false;
    int step_ = 0;
    int battleFrames_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    try {
        mogu::SdlPlatform platform;
        StampingPlatform stamping(platform, argc > 1 && std::strcmp(argv[1], "--battle") == 0);
        mogu::Engine engine(stamping, mogu::game::options());
        stamping.watch(engine);
        mogu::game::boot(engine);
        return platform.run();
    } catch (const std::exception& e) {
        std::cerr << "error while running application: " << e.what() << std::endl;
        return 1;
    }
}
