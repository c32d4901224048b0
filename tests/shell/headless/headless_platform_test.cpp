/*
 * Drives HeadlessPlatform through its public calls and checks what comes back: frame times, input
 * events, pixels, audio samples and stored text. Time moves only when a test calls step or
 * advance, so the expected stamps are exact. The drawing tests share one path: GL functions are
 * looked up on the platform, a frame callback paints two colours, one step runs it, and the pixels
 * are then read back or saved as a PNG.
 */
#include "shell/headless/headless_platform.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

using namespace mogu;

namespace {

using Kind = InputEvent::Kind;

// GL entry points fetched through the platform under test, so that lookup is exercised as well.
// Plain pointers make it cheap to copy into a callback.
struct Gl {
    PFNGLCLEARCOLORPROC clearColor;
    PFNGLCLEARPROC clear;
    PFNGLENABLEPROC enable;
    PFNGLDISABLEPROC disable;
    PFNGLSCISSORPROC scissor;

    explicit Gl(Platform& p)
        : clearColor(reinterpret_cast<PFNGLCLEARCOLORPROC>(p.glProcAddress("glClearColor"))),
          clear(reinterpret_cast<PFNGLCLEARPROC>(p.glProcAddress("glClear"))),
          enable(reinterpret_cast<PFNGLENABLEPROC>(p.glProcAddress("glEnable"))),
          disable(reinterpret_cast<PFNGLDISABLEPROC>(p.glProcAddress("glDisable"))),
          scissor(reinterpret_cast<PFNGLSCISSORPROC>(p.glProcAddress("glScissor"))) {}
};

// Rows are tightly packed with four bytes a pixel. At width 600, pixel (299, 599) starts at byte
// (599 * 600 + 299) * 4 = 1438796. The caller must pass a point inside the picture, as there is no
// bounds check.
std::vector<uint8_t> pixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const auto* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Clears the whole frame to one colour and the bottom-left quarter (GL origin) to another.
void drawTwoColours(HeadlessPlatform& p) {
    Gl gl(p);
    // The callback stays installed after this function returns, so it copies gl, a local. It holds
    // p by reference, and p has to be alive whenever a frame runs.
    p.setFrameCallback([&p, gl](double) {
        // glClear obeys the scissor box, so the test must be off for the first clear to reach the
        // whole frame.
        gl.disable(GL_SCISSOR_TEST);
        gl.clearColor(0.2f, 0.4f, 0.6f, 1.0f);
        gl.clear(GL_COLOR_BUFFER_BIT);
        gl.enable(GL_SCISSOR_TEST);
        gl.scissor(0, 0, p.drawableWidth() / 2, p.drawableHeight() / 2);
        gl.clearColor(1.0f, 0.0f, 0.0f, 1.0f);
        gl.clear(GL_COLOR_BUFFER_BIT);
        gl.disable(GL_SCISSOR_TEST);
    });
    p.step(16);
}

// Fills the buffer with a constant that differs from silence and counts the calls, so a test can
// tell mixed sound from zeros. A frame is two floats, hence frames * 2.
class CountingSource : public AudioSource {
  public:
    int pulls = 0;
    void mix(float* out, int frames) override {
        ++pulls;
        for (int i = 0; i < frames * 2; ++i)
            out[i] = 0.25f;
    }
};

} // namespace

TEST(HeadlessPlatform, FramesSeeTheVirtualClock) {
    HeadlessPlatform p;
    std::vector<double> stamps;
    p.setFrameCallback([&](double t) { stamps.push_back(t); });
    EXPECT_EQ(p.now(), 0);
    p.step(16.5);
    p.advance(100); // time passes without a frame
    p.step(10);
    p.frame();
    // 16.5 + 100 + 10 = 126.5. The last stamp repeats because frame() runs the callback without
    // moving the clock.
    EXPECT_EQ(stamps, (std::vector<double>{16.5, 126.5, 126.5}));
    EXPECT_EQ(p.now(), 126.5);
    EXPECT_EQ(p.frameCount(), 3);
}

TEST(HeadlessPlatform, InputReachesTheSinkInOrder) {
    HeadlessPlatform p;
    std::vector<InputEvent> got;
    p.setInputSink([&](const InputEvent& e) { got.push_back(e); });
    p.mouseMove({10, 20});
    p.mouseMove({15, 18});
    p.mouseDown(2);
    p.keyDown("Enter");
    p.keyDown("Enter", true);
    p.keyUp("Enter");
    p.mouseUp(2);
    p.wheel({0, 100});
    ASSERT_EQ(got.size(), 8u);
    const Kind kinds[] = {Kind::MouseMove, Kind::MouseMove, Kind::MouseDown, Kind::KeyDown,
                          Kind::KeyDown,   Kind::KeyUp,     Kind::MouseUp,   Kind::Wheel};
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i].kind, kinds[i]) << i;
    EXPECT_EQ(got[1].pos, Vec2(15, 18));
    // The delta is measured from the previous move: 15 - 10 = 5 and 18 - 20 = -2.
    EXPECT_EQ(got[1].delta, Vec2(5, -2));
    EXPECT_EQ(got[2].button, 2);
    EXPECT_EQ(got[3].key, "Enter");
    EXPECT_FALSE(got[3].repeat);
    EXPECT_TRUE(got[4].repeat);
    EXPECT_EQ(got[7].delta, Vec2(0, 100));
}

TEST(HeadlessPlatform, VisibilityAndFocusChangesAreReportedOnce) {
    HeadlessPlatform p;
    std::vector<InputEvent> got;
    p.setInputSink([&](const InputEvent& e) { got.push_back(e); });
    EXPECT_TRUE(p.isVisible());
    EXPECT_TRUE(p.isFocused());
    p.setVisible(false);
    p.setVisible(false);
    EXPECT_FALSE(p.isVisible());
    p.setFocused(false);
    EXPECT_FALSE(p.isFocused());
    p.focus();
    p.setVisible(true);
    // Five calls give four events, because hiding an already hidden window reports nothing.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].kind, Kind::Visibility);
    EXPECT_FALSE(got[0].visible);
    EXPECT_EQ(got[1].kind, Kind::Focus);
    EXPECT_FALSE(got[1].focused);
    EXPECT_EQ(got[2].kind, Kind::Focus);
    EXPECT_TRUE(got[2].focused);
    EXPECT_EQ(got[3].kind, Kind::Visibility);
    EXPECT_TRUE(got[3].visible);
    EXPECT_TRUE(p.isVisible());
}

TEST(HeadlessPlatform, ReadsBackTheFrameExactlyWithRowsFromTheTop) {
    HeadlessPlatform p;
    drawTwoColours(p);
    const auto px = p.readPixels();
    ASSERT_EQ(px.size(), 600u * 600 * 4);
    // The clear colours scaled to bytes: 0.2 * 255 = 51, 0.4 * 255 = 102, 0.6 * 255 = 153.
    const std::vector<uint8_t> blue{51, 102, 153, 255};
    const std::vector<uint8_t> red{255, 0, 0, 255};
    EXPECT_EQ(pixelAt(px, 600, 0, 0), blue);
    EXPECT_EQ(pixelAt(px, 600, 599, 599), blue);
    // GL counts rows from the bottom and readPixels from the top, so the red quarter lands in rows
    // 300 to 599, columns 0 to 299. The checks sit on both sides of those edges to catch a flip or
    // an off-by-one.
    EXPECT_EQ(pixelAt(px, 600, 299, 599), red);
    EXPECT_EQ(pixelAt(px, 600, 0, 300), red);
    EXPECT_EQ(pixelAt(px, 600, 0, 299), blue);
    EXPECT_EQ(pixelAt(px, 600, 300, 300), blue);
}

TEST(HeadlessPlatform, DensityScalesTheDrawableOnly) {
    HeadlessPlatform p({600, 600, 1.5});
    EXPECT_EQ(p.logicalWidth(), 600);
    EXPECT_EQ(p.logicalHeight(), 600);
    EXPECT_EQ(p.drawableWidth(), 900);
    EXPECT_EQ(p.drawableHeight(), 900);
    drawTwoColours(p);
    const auto px = p.readPixels();
    ASSERT_EQ(px.size(), 900u * 900 * 4);
    // The drawable is 600 * 1.5 = 900 wide, so red ends at column 449 and starts at row 450.
    EXPECT_EQ(pixelAt(px, 900, 449, 450), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(px, 900, 450, 450), (std::vector<uint8_t>{51, 102, 153, 255}));
}

TEST(HeadlessPlatform, SavedPngHoldsTheFrame) {
    // Unequal sides show up a swapped width and height.
    HeadlessPlatform p({40, 30, 1});
    drawTwoColours(p);
    const std::string path = ::testing::TempDir() + "headless_frame.png";
    ASSERT_TRUE(p.savePng(path));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
    std::remove(path.c_str());
    EXPECT_EQ(image.width, 40u);
    EXPECT_EQ(image.height, 30u);
    // Comparing whole buffers also checks that the file keeps the row order and channel order of
    // readPixels.
    EXPECT_EQ(back, p.readPixels());
}

TEST(HeadlessPlatform, AudioIsPulledOnlyWhileTheDeviceRuns) {
    HeadlessPlatform p;
    CountingSource source;
    EXPECT_EQ(p.pullAudio(4), std::vector<float>(8, 0.0f)); // not open yet
    EXPECT_EQ(p.openAudio(&source), 44100);
    EXPECT_EQ(p.pullAudio(4), std::vector<float>(8, 0.25f));
    p.pauseAudio(true);
    EXPECT_EQ(p.pullAudio(4), std::vector<float>(8, 0.0f));
    // Only the pull between opening and pausing reached the source; the other two returned zeros
    // without calling mix.
    EXPECT_EQ(source.pulls, 1);
    p.pauseAudio(false);
    EXPECT_EQ(p.pullAudio(3).size(), 6u);
    EXPECT_EQ(source.pulls, 2);
}

TEST(HeadlessPlatform, KeepsStderrLinesAndTheCursor) {
    HeadlessPlatform p;
    EXPECT_EQ(p.cursor(), "default");
    p.setCursor("move");
    p.writeStderr("first");
    p.writeStderr("second");
    EXPECT_EQ(p.cursor(), "move");
    EXPECT_EQ(p.stderrLines(), (std::vector<std::string>{"first", "second"}));
}

TEST(HeadlessPlatform, FetchServesTheEmbeddedTableAndLogsMisses) {
    HeadlessPlatform p;
    const auto bg = p.fetch("./assets/bg.png");
    ASSERT_TRUE(bg.has_value());
    ASSERT_GE(bg->size(), 8u);
    EXPECT_EQ((*bg)[1], 'P'); // PNG signature
    // A successful fetch logs nothing, so the line found after the miss below must come from the
    // miss.
    EXPECT_TRUE(p.stderrLines().empty());
    EXPECT_FALSE(p.fetch("/assets/missing.png").has_value());
    EXPECT_FALSE(p.stderrLines().empty());
    EXPECT_GT(p.monospaceFont().size(), 1000u);
}
