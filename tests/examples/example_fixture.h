#pragma once

#include "engine/api.h"
#include "support/engine_fixture.h"

#include <array>
#include <functional>
#include <string>

namespace mogu::test {

// An example program started on the headless platform with its own options.
class ExampleFixture : public EngineFixture {
  protected:
    void SetUp() override {}

    void boot(EngineOptions options, const std::function<void(Engine&)>& run) {
        start(std::move(options));
        k().randSeed(7);
        run(k());
        frames(2);
    }
    // Presses and releases a key over two frames.
    void tap(const std::string& key) {
        platform.keyDown(key);
        frame();
        platform.keyUp(key);
        frame();
    }
    // Runs frames for `seconds` of virtual time, calling `each` before every frame.
    void runFor(double seconds, const std::function<void(int)>& each = {}) {
        const int n = int(seconds * 60);
        for (int i = 0; i < n; ++i) {
            if (each) each(i);
            frame(1000.0 / 60);
        }
    }
    int count(const std::string& tag) { return int(k().get(tag).size()); }
    // Saves the current frame beside the build, for looking at.
    void saveFrame(const std::string& name) {
        platform.savePng(std::string(MOGU_BINARY_DIR) + "/example_" + name + ".png");
    }
    // The pixel at a logical point of the last frame (RGBA).
    std::array<uint8_t, 4> pixel(int x, int y) {
        const auto px = platform.readPixels();
        const uint8_t* p = px.data() + (size_t(y) * platform.drawableWidth() + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

} // namespace mogu::test
