// One engine frame (input dispatch, update, collision, draw submission and flush) in the
// battle and in the menu, timed on the main thread's CPU clock without the buffer swap. Run
// with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy.
#include "bench/frame_tap.h"
#include "engine/api.h"
#include "game/game.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace mogu;

constexpr double kFrameMs = 1000.0 / 60;

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The process's peak resident set so far, in MiB (VmHWM).
double peakResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// MOGU_BENCH_FRAMES shortens runs under callgrind.
int64_t framesOr(int64_t n) {
    const char* env = std::getenv("MOGU_BENCH_FRAMES");
    return env ? std::max<int64_t>(1, std::atoll(env)) : n;
}

// The game booted headless on a fixed seed, through the splash to the menu.
struct BootedGame {
    HeadlessPlatform headless;
    bench::FrameTap tap;
    Engine k{tap, game::options()};

    explicit BootedGame(bool skipDraws = false) : tap(headless, skipDraws) {
        k.randSeed(42);
        game::boot(k);
        for (int i = 0; i < 2000 && k.get("logo").empty(); ++i)
            step();
    }
    void step() {
        // Loading finishes before the next frame, as in the game tests.
        k.assets().waitIdle();
        tap.runFrame(kFrameMs);
    }
    void toBattle() {
        headless.keyDown("Enter");
        step();
        headless.keyUp("Enter");
        step();
        for (int i = 0; i < 10; ++i)
            step();
    }
};

// Times frames until the state's iterations are done; reports per-frame figures.
void timeFrames(benchmark::State& state, BootedGame& g) {
    std::vector<double> times;
    times.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        g.headless.advance(kFrameMs);
        const double start = threadCpuSeconds();
        g.tap.callback();
        const double cpu = threadCpuSeconds() - start;
        state.SetIterationTime(cpu);
        times.push_back(cpu * 1e3);
        // The swap is the driver's work and is not counted (manual time).
        g.tap.swap();
    }
    state.counters["median_ms"] = percentile(times, 0.5);
    state.counters["p90_ms"] = percentile(times, 0.9);
    state.counters["draw_calls"] = g.k.debug().drawCalls();
    state.counters["objects"] = g.k.debug().numObjects();
    state.counters["charms"] = double(g.k.get("charm").size());
    state.counters["peak_rss_mib"] = peakResidentMiB();
}

void BM_BattleFrame(benchmark::State& state) {
    BootedGame g;
    g.toBattle();
    timeFrames(state, g);
}
BENCHMARK(BM_BattleFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(framesOr(3000));

// The same frames with the driver's draw calls left out: the engine's own share of the frame.
// The difference to BM_BattleFrame is what the GL driver spends on the main thread for the
// draws, plus what its rasterising threads cost the main thread in caches.
void BM_BattleFrameWithoutDraws(benchmark::State& state) {
    BootedGame g(true);
    g.toBattle();
    timeFrames(state, g);
}
BENCHMARK(BM_BattleFrameWithoutDraws)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(framesOr(3000));

void BM_MenuFrame(benchmark::State& state) {
    BootedGame g;
    timeFrames(state, g);
}
BENCHMARK(BM_MenuFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(framesOr(2000));

} // namespace
