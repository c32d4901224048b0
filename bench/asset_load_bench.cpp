// Start-up to "load" with the game's whole catalogue, on the headless platform. Run with
// SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy.
#include "engine/core/engine.h"
#include "shell/headless/headless_platform.h"

#include <benchmark/benchmark.h>
#include <string>
#include <utility>

namespace {

using namespace mogu;

void registerCatalogue(Engine& k) {
    k.loadSprite("ui_tamvelk", "/assets/tamvelk.png");
    for (const char* id : {"bgm", "moguHit", "heal", "recover", "hit", "failed"})
        k.loadSound(id, std::string("./assets/") + id + ".mp3");
    k.loadFont("silverFont", "./assets/Silver.ttf");
    const std::pair<const char*, char> charms[] = {
        {"charm00", 'A'}, {"charm01", 'B'}, {"charm02", 'C'}, {"charm03", 'D'},
        {"charm04", 'E'}, {"charm05", 'F'}, {"charm06", 'G'}, {"charm07", 'H'},
        {"charm08", 'I'}, {"charm09", 'J'}, {"charm11", 'K'}, {"charm12", 'L'},
    };
    for (const auto& [id, letter] : charms)
        k.loadSprite(id, std::string("./assets/charm") + letter + ".PNG");
    const std::pair<const char*, const char*> pictures[] = {
        {"ui", "uimogu.png"},
        {"menu", "menu.png"},
        {"logo", "logo.png"},
        {"gameover", "gameover.png"},
        {"win", "win.png"},
        {"shadowUi", "black.png"},
        {"moguBG", "bg.png"},
        {"playerPotrait", "player.png"},
        {"refreshButton", "button.png"},
    };
    for (const auto& [id, file] : pictures)
        k.loadSprite(id, std::string("./assets/") + file);
    LoadSpriteOpt sheet{.sliceX = 5, .sliceY = 3};
    sheet.anims = {{"act1", SpriteAnimRange{0, 1, 2, true, {}}},
                   {"act2", SpriteAnimRange{2, 5, 3.5, true, {}}},
                   {"act3", SpriteAnimRange{6, 11, 6, true, {}}}};
    k.loadSprite("mogu", "./assets/moguSpriteSheet.png", sheet);
}

void BM_LoadCatalogue(benchmark::State& state) {
    HeadlessPlatform platform;
    EngineOptions options;
    options.width = 600;
    options.height = 600;
    options.background = Color(0, 0, 0);
    for (auto _ : state) {
        Engine k(platform, options);
        registerCatalogue(k);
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
