#pragma once

#include "engine/media/gfx/gfx.h"
#include "shell/headless/headless_platform.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace mogu::test {

using Rgba = std::array<int, 4>;

// RGBA of (x, y) in rows stored top to bottom.
inline Rgba pixelAt(const std::vector<uint8_t>& rows, int width, int x, int y) {
    const auto* p = rows.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A 600 x 600 surface on black, drawn through the real offscreen context.
class GfxTest : public ::testing::Test {
  protected:
    explicit GfxTest(HeadlessOptions popts = {},
                     GfxOptions gopts = {.width = 600, .height = 600, .background = Color{0, 0, 0}})
        : platform(popts), gfx(platform, gopts) {}

    // The window after frameEnd, as the player sees it.
    Rgba windowPx(int x, int y) {
        if (window.empty()) window = platform.readPixels();
        return pixelAt(window, platform.drawableWidth(), x, y);
    }
    // Draws `scene` as one frame and keeps nothing cached from the last one.
    template <class F> void frame(F&& scene) {
        window.clear();
        gfx.frameStart();
        scene();
        gfx.frameEnd();
    }

    static constexpr Rgba kBlack{0, 0, 0, 255};
    static constexpr Rgba kWhite{255, 255, 255, 255};
    static constexpr Rgba kRed{255, 0, 0, 255};
    static constexpr Rgba kBlue{0, 0, 255, 255};

    HeadlessPlatform platform;
    Gfx gfx;
    std::vector<uint8_t> window;
};

} // namespace mogu::test
