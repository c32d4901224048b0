#pragma once

#include "engine/core/platform.h"
#include "shell/common/gl_context.h"
#include "shell/common/sdl_cursor.h"
#include "shell/common/sdl_input.h"
#include "shell/common/window_config.h"
#include "shell/sdl/sdl_audio.h"
#include "shell/sdl/sub_buffer_present.h"

#include <chrono>

namespace mogu {

// The program's platform: the one SDL window with its OpenGL ES 2.0 context, the frame loop
// on the main thread, input, cursor and sound.
class SdlPlatform final : public Platform {
  public:
    // Opens the window. Throws std::runtime_error with SDL's message when no window or GL
    // context can be made (no display, no GL driver).
    SdlPlatform() : SdlPlatform(kMainWindow) {}
    // Another program on the engine opens its own window (title and client size).
    explicit SdlPlatform(const WindowConfig& window);
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    ~SdlPlatform() override;

    // Runs the frame loop: events, then the frame callback once per display refresh, then the
    // swap. Closing the window ends the process from inside this call with exit status 0;
    // otherwise the call returns 0 only after `stop()`, so the entry routine reads
    // `return platform.run();`. In a browser it hands the loop to the page's animation frames
    // and returns 0 at once; the platform must then outlive the entry routine.
    int run();
    // Ends `run()` once the frame under way is over: the program itself is done (its engine
    // quit), and what it owns is freed in order on the way out.
    void stop() { stopped_ = true; }

    double now() const override;
    void setFrameCallback(std::function<void(double)> cb) override {
        frameCallback_ = std::move(cb);
    }
    void setInputSink(std::function<void(const InputEvent&)> sink) override {
        sink_ = std::move(sink);
    }
    bool isVisible() const override { return visible_; }
    bool isFocused() const override { return focused_; }
    void focus() override;
    int logicalWidth() const override;
    int logicalHeight() const override;
    int drawableWidth() const override;
    int drawableHeight() const override;
    void* glProcAddress(const char* name) override { return mogu::glProcAddress(name); }
    bool windowKeepsFrame() const override { return subBuffer_ && windowFresh_; }
    void presentRects(std::span<const WindowRect> rects) override {
        partial_ = true;
        rects_.insert(rects_.end(), rects.begin(), rects.end());
    }
    void setCursor(std::string_view keyword) override { cursors_.show(keyword); }
    int openAudio(AudioSource* source) override { return audio_.open(source); }
    void pauseAudio(bool paused) override { audio_.pause(paused); }
    void lockAudio() override { audio_.lock(); }
    void unlockAudio() override { audio_.unlock(); }
    std::optional<std::vector<uint8_t>> fetch(std::string_view url) override;
    std::span<const uint8_t> monospaceFont() override;
    void writeStderr(std::string_view line) override;
    void returnFreedMemory() override;
    // Called after each frame is presented (benchmarks stamp the moment).
    void setAfterPresent(std::function<void()> action) { afterPresent_ = std::move(action); }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    int loaderThreads() const override {
        return 0;
    }
#endif

  private:
    // One turn of the loop: events, the frame callback, the swap.
    void frame();
    // Shows the frame drawn: a swap, or copies of what changed.
    void present();
    void swap();
    void pollEvents();
    // Handles the window's events until `dueMs`, or until the window is shown if asked.
    void waitForEventsUntil(double dueMs, bool untilShown = false);
    void handle(const SDL_Event& event);
    void deliver(const InputEvent& event);
    bool measureVsync();
    void sleepUntil(double ms) const;
    [[noreturn]] void closeNow();

    // SDL itself, started first and shut down after everything made with it.
    struct SdlSession {
        SdlSession();
        SdlSession(const SdlSession&) = delete;
        SdlSession& operator=(const SdlSession&) = delete;
        ~SdlSession();
    };

    std::chrono::steady_clock::time_point origin_;
    SdlSession session_;
    GlWindow gl_;
    ShellGl shellGl_;
    CursorSet cursors_;
    SdlAudio audio_;
    std::function<void(double)> frameCallback_;
    std::function<void(const InputEvent&)> sink_;
    std::vector<InputEvent> records_;
    HeldKeyValues heldKeys_;
    std::function<void()> afterPresent_;
    // Where swaps do not wait for the display, the window is presented by copies instead,
    // and its buffer keeps the frame until something may have lost the window's pixels.
    SubBufferPresent subBuffer_;
    bool windowFresh_ = false;
    // The drawable's size at the last swap. The driver sizes the back buffer anew only after a
    // swap, and a copy reaching past it is an X error that ends the program.
    int swappedWidth_ = 0, swappedHeight_ = 0;
    bool partial_ = false;
    std::vector<WindowRect> rects_;
    bool visible_ = true;
    bool focused_ = false;
    bool vsync_ = false;
    bool stopped_ = false;
    double periodMs_ = 1000.0 / 60;
    static constexpr double kHiddenWaitMs = 250;
};

} // namespace mogu
