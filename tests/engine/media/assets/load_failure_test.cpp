/*
 * Checks that running out of memory during a load ends as an ordinary asset failure and does not
 * stall the rest. The first test runs a whole engine on a platform whose fetch throws for chosen
 * URLs, then reads the assets' errors, the log and the pixels on screen. The second posts throwing
 * work straight to a LoadQueue and looks at what a pump delivers.
 */
#include "engine/media/assets/asset_store.h"
#include "engine/media/assets/load_queue.h"
#include "engine/media/draw/draw.h"
#include "engine/media/gfx/gfx.h"
#include "support/engine_fixture.h"
#include "support/forwarding_platform.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <new>
#include <string>

namespace mogu::test {
namespace {

// The headless platform, except that fetching a URL with "broken" in it throws, as a fetch
// does when it cannot allocate the bytes it read.
class ThrowingFetchPlatform final : public ForwardingPlatform {
  public:
    using ForwardingPlatform::ForwardingPlatform;

    std::optional<std::vector<uint8_t>> fetch(std::string_view url) override {
        if (url.find("broken") != std::string_view::npos) throw std::bad_alloc();
        return ForwardingPlatform::fetch(url);
    }
};

TEST(LoadFailure, FetchThatThrowsFailsItsAssetAndLoadingStillCompletes) {
    HeadlessPlatform headless;
    ThrowingFetchPlatform platform(headless);
    Engine k(platform, gameOptions());
    auto pic = k.loadSprite("pic", "./assets/broken.png");
    auto snd = k.loadSound("snd", "./assets/broken.mp3");
    auto fnt = k.loadFont("fnt", "./assets/broken.ttf");
    auto fine = k.loadSprite("fine", "/assets/player.png");
    bool loaded = false;
    k.onLoad([&] { loaded = true; });
    k.onDraw([&] { drawRect(*k.gfx(), {.width = 600, .height = 600, .color = Color(0, 0, 255)}); });

    // Each round lets the queued work finish and then steps a 16 ms frame in which results can be
    // delivered. The limit of ten turns an onLoad that never fires into a failed assertion.
    for (int i = 0; i < 10 && !loaded; ++i) {
        k.assets().waitIdle();
        headless.step(16);
    }
    ASSERT_TRUE(loaded);
    EXPECT_EQ(pic->error(), "Failed to load image from \"./assets/broken.png\"");
    EXPECT_EQ(snd->error(), "Failed to fetch \"./assets/broken.mp3\"");
    ASSERT_TRUE(fnt->error());
    EXPECT_TRUE(fnt->error()->starts_with("Failed to load font from \"./assets/broken.ttf\": "));
    EXPECT_TRUE(fine->data());
    const auto& lines = headless.stderrLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Unhandled error: " + *pic->error()),
              lines.end());

    // The scene is drawn in place of the load bar.
    const auto px = headless.readPixels();
    // Pixel (150, 288) of a 600-wide RGBA frame: (288 * 600 + 150) * 4 = byte 691800. The
    // rectangle is pure blue, so byte + 2 must be 255 and byte + 0 must be 0.
    const std::size_t barFrame = (std::size_t(288) * 600 + 150) * 4;
    EXPECT_EQ(px[barFrame + 2], 255);
    EXPECT_EQ(px[barFrame], 0);
}

TEST(LoadQueue, WorkThatThrowsDeliversItsFallback) {
    LoadQueue queue(1);
    std::vector<std::string> delivered;
    queue.post([]() -> LoadQueue::Delivery { throw std::bad_alloc(); },
               [&] { delivered.push_back("fallback"); });
    queue.post([&]() -> LoadQueue::Delivery { return [&] { delivered.push_back("done"); }; },
               [&] { delivered.push_back("unused"); });
    queue.waitIdle();
    // Waiting runs the work but hands nothing over; both deliveries are held until pump().
    EXPECT_TRUE(delivered.empty());
    queue.pump();
    EXPECT_EQ(delivered, (std::vector<std::string>{"fallback", "done"}));
}

} // namespace
} // namespace mogu::test
