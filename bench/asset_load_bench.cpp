// Start-up to "load" with the game's whole catalogue, on the headless platform. Run with
// SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy.
#include "engine/app/engine.h"
#include "game/catalogue.h"
#include "shell/headless/headless_platform.h"

#include <benchmark/benchmark.h>

namespace {

using namespace mogu;

void BM_LoadCatalogue(benchmark::State& state) {
    HeadlessPlatform platform;
    EngineOptions options;
    options.width = 600;
    options.height = 600;
    options.background = Color(0, 0, 0);
    for (auto _ : state) {
        Engine k(platform, options);
        game::loadCatalogue(k);
        int frames = 0;
        // Frames run back to back; loading finishes on the loader threads meanwhile.
        while (!k.isLoaded()) {
            platform.step(16);
            ++frames;
        }
        state.counters["frames"] = frames;
        state.counters["sheets"] = static_cast<double>(k.assets().packer().textures().size());
        state.counters["failed"] = static_cast<double>(platform.stderrLines().size());
    }
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
