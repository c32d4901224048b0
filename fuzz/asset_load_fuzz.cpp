// Arbitrary bytes served as one asset and loaded through the engine's asset store, as the
// game loads its files: the asset always ends loaded or failed, never a crash or a hang.
// Built three times: MOGU_FUZZ_KIND 0 loads a picture, 1 a sound, 2 a font.
#include "engine/api.h"
#include "engine/app/engine.h"
#include "shell/headless/headless_platform.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace mogu;

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

// One platform and GL context for the whole run; the engine is made again only when its
// atlas has grown, so memory stays flat over millions of inputs.
struct Harness {
    HeadlessPlatform platform;
    std::unique_ptr<Engine> engine;

    Harness() { restart(); }
    void restart() {
        engine.reset();
        EngineOptions o;
        o.width = 64;
        o.height = 64;
        engine = std::make_unique<Engine>(platform, o);
        engine->assets().waitIdle();
        engine->assets().pump();
    }
    // Delivers everything the loaders finished.
    void settle() {
        engine->assets().waitIdle();
        engine->assets().pump();
    }
};

// Never destroyed: shutting SDL down at exit would unload the GL driver and leave its
// allocations looking leaked.
Harness& harness() {
    static Harness* h = new Harness;
    return *h;
}

// Handled failures stay off the platform's stderr lines, which would grow with every input.
template <class T> void handle(const AssetPtr<T>& asset) {
    asset->onError([](const std::string& message) { require(!message.empty()); });
}

template <class T> void requireSettled(const AssetPtr<T>& asset) {
    require(asset->loaded());
    require(asset->data().has_value() != asset->error().has_value());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Harness& h = harness();
    std::vector<uint8_t> bytes(data, data + size);
#if MOGU_FUZZ_KIND == 0
    const char* url = "./assets/fuzz.png";
    h.platform.serveInstead(url, std::move(bytes));
    auto asset = h.engine->loadSprite("fuzz", url);
    handle(asset);
    h.settle();
    requireSettled(asset);
    if (asset->data()) {
        const SpriteData& sprite = *asset->data();
        require(sprite.tex && sprite.frames.size() == 1);
        const Quad& q = sprite.frames[0];
        require(q.x >= 0 && q.y >= 0 && q.x + q.w <= 1 && q.y + q.h <= 1);
    }
    if (h.engine->assets().packer().textures().size() > 1) h.restart();
#elif MOGU_FUZZ_KIND == 1
    const char* url = "./assets/fuzz.mp3";
    h.platform.serveInstead(url, std::move(bytes));
    auto asset = h.engine->loadSound("fuzz", url);
    handle(asset);
    h.settle();
    requireSettled(asset);
    if (asset->data()) {
        const SoundBuf& sound = *asset->data();
        require(sound && sound->frames() > 0);
        // Mix a little of it, at an odd speed, as a cast's sound is played.
        PlayOptions o;
        o.speed = 1.5;
        h.engine->play("fuzz", o);
        const std::vector<float> out = h.platform.pullAudio(1024);
        for (float v : out)
            require(v == v);
    }
#else
    const char* url = "./assets/fuzz.ttf";
    h.platform.serveInstead(url, std::move(bytes));
    auto asset = h.engine->loadFont("fuzz", url);
    handle(asset);
    h.settle();
    requireSettled(asset);
    if (asset->data()) {
        // Draw a few characters with it, as texts do the first time they meet them.
        FontFace& face = *asset->data()->fontface;
        for (const char* ch : {"A", "g", " ", "\xc3\xa9", "\xf0\x9f\x91\x8d"}) {
            const GlyphImage img = face.rasterise(ch, FontOutline{2, Color(0, 0, 0)});
            require(img.width >= 0 && img.height > 0 &&
                    img.rgba.size() == size_t(img.width) * size_t(img.height) * 4);
        }
    }
#endif
    return 0;
}
