#pragma once

#include "engine/core/platform.h"
#include "shell/common/gl_context.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace mogu {

struct HeadlessOptions {
    int width = 600;
    int height = 600;
    // Device pixels per logical pixel: 1.5 gives a 900 x 900 drawable for 600 x 600.
    double density = 1;
    // Restricts the context to one kind (tests of the desktop GL path); else ES 2.0 first.
    std::optional<GlFlavor> gl = std::nullopt;
    // 0 runs loading between frames, as a browser page without threads does.
    int loaderThreads = 1;
    // A window that keeps its pixels between frames and is presented only where the engine
    // says a frame changed it, as the desktop's sub-buffer copies are; readPixels shows what
    // such a window would.
    bool keepsFrame = false;
};

// The platform for tests: a virtual clock the test advances, input the test sends, an
// offscreen OpenGL ES 2.0 context whose frame can be read back, audio pulled into memory and
// stderr kept as lines. Without a video driver chosen it uses SDL's offscreen driver.
class HeadlessPlatform final : public Platform {
  public:
    explicit HeadlessPlatform(HeadlessOptions options = {});
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;
    ~HeadlessPlatform() override;

    // The virtual clock: advance moves it; frame runs the frame callback at the current time
    // and swaps; step does both.
    void advance(double ms);
    void frame();
    void step(double ms);
    int frameCount() const { return frames_; }
    GlFlavor glFlavor() const { return gl_.flavor; }

    // Delivers an input record to the sink at once, as the real platform does between frames.
    void send(const InputEvent& event);
    void keyDown(std::string key, bool repeat = false);
    void keyUp(std::string key);
    // The movement is taken from the previous position.
    void mouseMove(Vec2 pos);
    void mouseDown(int button = 0);
    void mouseUp(int button = 0);
    void wheel(Vec2 delta);
    void setVisible(bool visible);
    void setFocused(bool focused);

    // The window's pixels as presented: RGBA rows from the top, drawable size.
    std::vector<uint8_t> readPixels();
    // Presents since the start that named the parts of the window they changed.
    int partialPresents() const { return partialPresents_; }
    bool savePng(const std::string& path);

    // Mixes `frames` stereo frames from the audio source; silence without pulling while the
    // device is paused or not open.
    std::vector<float> pullAudio(int frames);
    bool audioPaused() const { return audioPaused_; }

    // From now on `fetch(url)` for exactly this URL serves `bytes` instead of the embedded
    // file, so a test can hand the engine a damaged or missing file.
    void serveInstead(std::string url, std::optional<std::vector<uint8_t>> bytes);

    const std::vector<std::string>& stderrLines() const { return stderrLines_; }
    const std::string& cursor() const { return cursor_; }

    double now() const override { return clockMs_; }
    void setFrameCallback(std::function<void(double)> cb) override {
        frameCallback_ = std::move(cb);
    }
    void setInputSink(std::function<void(const InputEvent&)> sink) override {
        sink_ = std::move(sink);
    }
    bool isVisible() const override { return visible_; }
    bool isFocused() const override { return focused_; }
    void focus() override { setFocused(true); }
    int logicalWidth() const override { return options_.width; }
    int logicalHeight() const override { return options_.height; }
    int drawableWidth() const override { return drawableWidth_; }
    int drawableHeight() const override { return drawableHeight_; }
    void* glProcAddress(const char* name) override;
    bool windowKeepsFrame() const override { return options_.keepsFrame && windowFresh_; }
    void presentRects(std::span<const WindowRect> rects) override {
        partial_ = true;
        rects_.insert(rects_.end(), rects.begin(), rects.end());
    }
    void setCursor(std::string_view keyword) override { cursor_ = keyword; }
    int openAudio(AudioSource* source) override;
    void pauseAudio(bool paused) override;
    void lockAudio() override { audioMutex_.lock(); }
    void unlockAudio() override { audioMutex_.unlock(); }
    std::optional<std::vector<uint8_t>> fetch(std::string_view url) override;
    std::span<const uint8_t> monospaceFont() override;
    int loaderThreads() const override { return options_.loaderThreads; }
    // Loader threads may write too (a fetch that misses).
    void writeStderr(std::string_view line) override {
        std::lock_guard lock(stderrMutex_);
        stderrLines_.emplace_back(line);
    }

    static constexpr int kAudioRate = 44100;

  private:
    void makeCurrent();
    // The default frame buffer's pixels, rows from the bottom.
    std::vector<uint8_t> readBuffer();
    // Takes the frame into the kept window: whole, or the rects it named.
    void present();

    HeadlessOptions options_;
    int drawableWidth_;
    int drawableHeight_;
    GlWindow gl_;
    ShellGl shellGl_;
    double clockMs_ = 0;
    int frames_ = 0;
    std::function<void(double)> frameCallback_;
    std::function<void(const InputEvent&)> sink_;
    bool visible_ = true;
    // The kept window's pixels, rows from the bottom, and what this frame asked to present.
    std::vector<uint8_t> shown_;
    bool windowFresh_ = false;
    bool partial_ = false;
    std::vector<WindowRect> rects_;
    int partialPresents_ = 0;
    bool focused_ = true;
    Vec2 mousePos_;
    std::string cursor_ = "default";
    AudioSource* audioSource_ = nullptr;
    bool audioPaused_ = false;
    std::recursive_mutex audioMutex_;
    std::mutex fetchMutex_;
    std::map<std::string, std::optional<std::vector<uint8_t>>, std::less<>> fetchOverrides_;
    std::mutex stderrMutex_;
    std::vector<std::string> stderrLines_;
};

} // namespace mogu
