/*
 * Makes a running game throw from its update callback, then checks the error screen's pixels and
 * the lines written to stderr. Each test lets two ordinary frames pass before the failing callback
 * is set, so the error strikes a game already under way. The cases differ in what else goes wrong:
 * nothing, an error handler that throws too, or a font atlas with no room left.
 */
#include "engine/api.h"
#include "engine/media/text/utf8.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <stdexcept>

using namespace mogu;
using namespace mogu::test;

namespace {
class ErrorScreen : public EngineFixture {};

// Compares exactly and ignores alpha, so blended glyph edges count as neither colour. Pixels take
// four bytes each, in rows of w; there is no bounds check, so (x, y) must lie inside the picture.
bool isColour(const std::vector<uint8_t>& px, int w, int x, int y, int r, int g, int b) {
    const uint8_t* p = &px[size_t((y * w + x) * 4)];
    return p[0] == r && p[1] == g && p[2] == b;
}

// Pixels of the title's orange and the message's white from (32, 32) to (right, bottom).
struct TextPixels {
    int orange = 0, white = 0;
};
TextPixels textPixels(const std::vector<uint8_t>& px, int w, int right, int bottom) {
    TextPixels n;
    for (int y = 32; y < bottom; ++y)
        for (int x = 32; x < right; ++x) {
            // A bool adds 0 or 1 here.
            n.orange += isColour(px, w, x, y, 255, 128, 0);
            n.white += isColour(px, w, x, y, 255, 255, 255);
        }
    return n;
}
} // namespace

TEST_F(ErrorScreen, ShowsBlueSurfaceOrangeTitleAndWhiteMessage) {
    frames(2);
    k().onUpdate([] { throw std::runtime_error("boom"); });
    frames(3);
    EXPECT_TRUE(k().hasError());
    const auto px = platform.readPixels();
    const int w = platform.drawableWidth();
    EXPECT_TRUE(isColour(px, w, 590, 590, 0, 0, 255));
    const TextPixels text = textPixels(px, w, 300, 140);
    EXPECT_GT(text.orange, 50);
    EXPECT_GT(text.white, 20);
    platform.savePng(MOGU_BINARY_DIR "/error_screen.png");
}

TEST_F(ErrorScreen, AnErrorScreenThatFailsIsLoggedOnceNotEveryFrame) {
    frames(2);
    k().onUpdate([] { throw std::runtime_error("boom"); });
    int shown = 0;
    // Throws on each call, so a second error arises while the first is being shown.
    k().onError([&](const std::string&) {
        ++shown;
        throw std::runtime_error("the error screen broke");
    });
    frames(60);
    EXPECT_TRUE(k().hasError());
    // One call fewer than the 60 frames run.
    EXPECT_EQ(shown, 59); // the screen is still tried every frame
    const auto& lines = platform.stderrLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Error: boom"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Error: the error screen broke"), 1);
    // Together with the two counts of 1 above, this rules out any other line.
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(ErrorScreen, AFullMonospaceAtlasStillShowsItsError) {
    frames(2);
    // A game writing many distinct characters in the default font: ideographs only, so none
    // of the screen's own letters has a cell when the atlas fills up.
    TextCompOptions opt;
    opt.size = 20;
    auto board = k().add({k().text("", opt)});
    // Captured by reference and never reset, so each update asks for 200 characters not used
    // before. Twelve updates would ask for 2400; the atlas has to overflow within that for the
    // test to hold.
    char32_t next = 0x4E00;
    k().onUpdate([&] {
        std::string s;
        for (int i = 0; i < 200; ++i)
            appendUtf8(s, next++);
        board->set("text", s);
    });
    frames(12);
    ASSERT_TRUE(k().hasError());
    EXPECT_EQ(platform.stderrLines(),
              std::vector<std::string>{"Error: Font atlas exceeds character limit"});
    const auto px = platform.readPixels();
    const int w = platform.drawableWidth();
    const TextPixels text = textPixels(px, w, 568, 200);
    EXPECT_GT(text.orange, 50);
    EXPECT_GT(text.white, 200);
}
