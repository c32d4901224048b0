#pragma once

#include "engine/api.h"
#include "engine/media/assets/png_codec.h"
#include "shell/headless/png_writer.h"
#include "support/engine_fixture.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace mogu::test {

using RGB = std::array<int, 3>;

// A w x h picture whose pixel (x, y) has the colour `at` gives.
inline ImageData picture(int w, int h, const std::function<RGB(int x, int y)>& at) {
    ImageData img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const RGB c = at(x, y);
            img.data.insert(img.data.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), 255});
        }
    return img;
}

inline ImageData filled(int w, int h, RGB c) {
    return picture(w, h, [c](int, int) { return c; });
}

inline std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The engine on the offscreen context, with the files a test serves at URLs of its own and
// the last frame's pixels.
class PictureTest : public EngineFixture {
  protected:
    PictureTest() = default;

    void serve(const std::string& url, const ImageData& img) {
        platform.serveInstead(url, encodePng(img));
    }
    void serve(const std::string& url, const std::string& text) {
        platform.serveInstead(url, bytesOf(text));
    }
    void serveNothing(const std::string& url) { platform.serveInstead(url, std::nullopt); }

    // Runs the frames after which everything started has loaded and "load" was raised. On
    // 125 ms frames the virtual clock stays a sum of exact binary fractions, so animation
    // steps fall exactly on frames.
    bool finishLoading() {
        frames(2, 125);
        return k().isLoaded();
    }

    // The colour at (x, y) of the frame last shown.
    RGB pixel(int x, int y) {
        const auto px = platform.readPixels();
        const uint8_t* p = px.data() + (static_cast<std::size_t>(y) * 600 + x) * 4;
        return {p[0], p[1], p[2]};
    }

    // Keeps the last frame as a PNG in the build folder, to look at.
    void keepFrame(const std::string& name) {
        writePng(std::string(MOGU_BINARY_DIR) + "/" + name + ".png", platform.readPixels(), 600,
                 600);
    }

    // What went to the log as unhandled failures, from its line `from` on.
    std::vector<std::string> unhandled(std::size_t from = 0) const {
        std::vector<std::string> out;
        const auto& lines = platform.stderrLines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind("Unhandled error: ", 0) == 0) out.push_back(lines[i].substr(17));
        return out;
    }
};

inline constexpr RGB kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};

} // namespace mogu::test
