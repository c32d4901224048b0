// The real program's start-up, stamped: the same platform, engine and game as shell/main.cpp,
// printing when the first frame has been presented and when the first loaded frame has, then
// leaving at once. With --frames N it goes on instead: N frames idle in the menu, Enter, N frames
// of battle, each stretch's whole-process CPU beside the main thread's (after a second to settle),
// then the peak resident memory
// ("peak_rss_kib").
#include "bench/process_figures.h"
#include "bench/startup_clock.h"
#include "engine/api.h"
#include "game/game.h"
#include "shell/sdl/sdl_platform.h"
#include "tests/support/forwarding_platform.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <iostream>
#include <string>

namespace {

// Runs after every frame the program presents.
std::function<void()> afterPresent;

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
class StampingPlatform final : public mogu::ForwardingPlatform {
  public:
    StampingPlatform(mogu::Platform& inner, int frames)
        : ForwardingPlatform(inner), frames_(frames) {
        afterPresent = [this] { presented(); };
    }
    void watch(mogu::Engine& k) { k_ = &k; }
    void setFrameCallback(std::function<void(double)> cb) override {
        ForwardingPlatform::setFrameCallback([this, cb = std::move(cb)](double t) {
            cb(t);
            if (k_) afterFrame(*k_);
        });
    }

  private:
    static constexpr int kSettle = 60;

    void afterFrame(mogu::Engine& k) {
        if (!framed_) stamp_ = "frame";
        framed_ = true;
        if (!k.isLoaded()) return;
        if (!loaded_) {
            loaded_ = true;
            stamp_ = "load";
            leave_ = frames_ == 0;
            return;
        }
        if (frames_ == 0) return;
        ++count_;
        // The menu: settle, then measure; then Enter and the same in the battle.
        if (step_ == 0 && !k.get("logo").empty()) {
            step_ = 1;
            count_ = 0;
        } else if (step_ == 1 && count_ == kSettle) {
            cost_.start();
        } else if (step_ == 1 && count_ == kSettle + frames_) {
            cost_.print("menu", frames_);
            pushKey(SDL_KEYDOWN);
            step_ = 2;
        } else if (step_ == 2) {
            pushKey(SDL_KEYUP);
            step_ = 3;
        } else if (step_ == 3 && !k.get("charm").empty()) {
            step_ = 4;
            count_ = 0;
        } else if (step_ == 4 && count_ == kSettle) {
            cost_.start();
        } else if (step_ == 4 && count_ == kSettle + frames_) {
            cost_.print("battle", frames_);
            std::printf("peak_rss_kib %ld\nobjects %d\n", mogu::bench::peakResidentKiB(),
                        k.debug().numObjects());
            std::fflush(stdout);
            std::_Exit(0);
        }
    }

    void presented() {
        if (stamp_) mogu::bench::printStamp(stamp_);
        stamp_ = nullptr;
        if (leave_) std::_Exit(0);
    }

    int frames_;
    mogu::Engine* k_ = nullptr;
    const char* stamp_ = nullptr; // printed after the coming present
    bool leave_ = false;
    bool framed_ = false;
    bool loaded_ = false;
    int step_ = 0;
    int count_ = 0;
    mogu::bench::FrameCost cost_;
};

} // namespace

int main(int argc, char** argv) {
    try {
        mogu::SdlPlatform platform;
        const int frames =
            argc > 2 && std::strcmp(argv[1], "--frames") == 0 ? std::atoi(argv[2]) : 0;
        StampingPlatform stamping(platform, frames);
        // Stamps are taken once the frame is on screen.
        platform.setAfterPresent([] {
            if (afterPresent) afterPresent();
        });
        mogu::Engine engine(stamping, mogu::game::options());
        stamping.watch(engine);
        mogu::game::boot(engine);
        return platform.run();
    } catch (const std::exception& e) {
        std::cerr << "error while running application: " << e.what() << std::endl;
        return 1;
    }
}
