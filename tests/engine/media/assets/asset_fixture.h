#pragma once

#include "engine/media/assets/asset_store.h"
#include "engine/media/assets/png_codec.h"
#include "engine/media/gfx/gfx.h"
#include "shell/headless/headless_platform.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace mogu::test {

inline std::vector<uint8_t> readSourceFile(const std::string& rel) {
    std::ifstream in(std::string(MOGU_SOURCE_DIR) + "/" + rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// w x h pixels of one colour.
inline ImageData solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    ImageData img;
    img.width = w;
    img.height = h;
    img.data.resize(size_t(std::max(0, w * h)) * 4);
    for (size_t i = 0; i < img.data.size(); i += 4) {
        img.data[i] = r;
        img.data[i + 1] = g;
        img.data[i + 2] = b;
        img.data[i + 3] = a;
    }
    return img;
}

// The pixels of a texture, read back through a frame buffer (rows in upload order).
inline std::vector<uint8_t> readTexture(GfxContext& ctx, Texture& tex) {
    const auto& gl = ctx.gl();
    GLuint fb = 0;
    gl.GenFramebuffers(1, &fb);
    ctx.pushFramebuffer(fb);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex.glTex(), 0);
    // Rows past the storage read as transparent, as they draw.
    std::vector<uint8_t> px(static_cast<std::size_t>(tex.width()) * tex.height() * 4, 0);
    gl.ReadPixels(0, 0, tex.width(), tex.storageRows(), GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    ctx.popFramebuffer();
    gl.DeleteFramebuffers(1, &fb);
    return px;
}

// A real offscreen context with an asset store on it.
class AssetStoreTest : public ::testing::Test {
  protected:
    AssetStoreTest()
        : gfx(platform, {.width = 600, .height = 600, .background = Color{0, 0, 0}}),
          store(platform, [this] { return &gfx.ctx(); }) {}

    // Lets the background work finish, then delivers it as the frame loop would.
    void settle() {
        store.waitIdle();
        store.pump();
    }

    HeadlessPlatform platform;
    Gfx gfx;
    AssetStore store;
};

} // namespace mogu::test
