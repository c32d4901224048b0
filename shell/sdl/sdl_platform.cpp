#include "shell/sdl/sdl_platform.h"

#include "shell/common/asset_access.h"
#include "shell/common/frame_pacing.h"
#include "shell/common/malloc_tuning.h"
#include "shell/common/sdl_input.h"
#include "shell/common/stderr_line.h"
#include "shell/common/stop_signals.h"
#include "shell/common/window_config.h"
#include "shell/common/window_icon.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace mogu {

namespace {

void setWindowIcon(SDL_Window* window) {
    const std::span<const uint8_t> px = windowIconPixels();
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(px.data()), kWindowIconSize, kWindowIconSize, 32, kWindowIconSize * 4,
        SDL_PIXELFORMAT_RGBA32);
    if (!icon) return; // the window works without its icon
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

int displayRefreshHz(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// Whether SDL_VIDEODRIVER (a comma-separated list) names `driver`.
bool driverRequested(std::string_view driver) {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string_view list = hint ? hint : "";
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string name(list.substr(0, comma));
        if (SDL_strcasecmp(name.c_str(), std::string(driver).c_str()) == 0) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// The displays a failed start tried, as the user named them, for the fatal message.
std::string displaysTried() {
    std::string tried;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(variable))
            tried +=
                (tried.empty() ? " at " : " or ") + std::string(variable) + " \"" + value + "\"";
    return tried;
}

// SDL falls back to a driver without any screen when no display answers; the window would
// then run unseen until killed. Such a driver is taken only when asked for by name.
void requireDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    for (const char* unseen : {"offscreen", "dummy", "evdev"}) {
        if (SDL_strcasecmp(name.c_str(), unseen) != 0 || driverRequested(name)) continue;
        const std::string tried = displaysTried();
        throw std::runtime_error("cannot open the window: no display answered" +
                                 (tried.empty() ? " (DISPLAY is not set; " : tried + " (") +
                                 "SDL fell back to its \"" + name +
                                 "\" video driver, which shows nothing)");
    }
}

} // namespace

SdlPlatform::SdlSession::SdlSession() {
    // The executable declares itself DPI-aware, so Windows no longer scales the window: SDL
    // does instead, keeping the client area 600 x 600 logical pixels (900 x 900 at 150 %).
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
    // In a page, keys go to the game while its canvas has the focus, and to the page otherwise.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
#ifndef __EMSCRIPTEN__
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    endOnStopSignals();
#endif
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    }
#ifdef __EMSCRIPTEN__
    // The game reads keys, never text; without text events every key press on the canvas is
    // kept from the browser (scrolling, find-as-you-type) where the browser lets it be.
    SDL_EventState(SDL_TEXTINPUT, SDL_DISABLE);
#endif
    try {
        requireDisplay();
    } catch (...) {
        SDL_Quit();
        throw;
    }
}

SdlPlatform::SdlSession::~SdlSession() {
    SDL_Quit();
}

SdlPlatform::SdlPlatform(const WindowConfig& window) : origin_(std::chrono::steady_clock::now()) {
    // Loading frees many large blocks (decoded pictures, textures outgrown); they should not
    // stay resident after.
    keepReturningLargeFrees();
    gl_ = createGlWindow(window.title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         window.width, window.height,
                         SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_INPUT_FOCUS);
    try {
        shellGl_ = ShellGl::load();
    } catch (...) {
        destroyGlWindow(gl_);
        throw;
    }
    setWindowIcon(gl_.window);
    focused_ = (SDL_GetWindowFlags(gl_.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    periodMs_ = refreshPeriodMs(displayRefreshHz(gl_.window));
#ifdef __EMSCRIPTEN__
    // The browser's animation frames pace the loop.
    vsync_ = true;
#else
    vsync_ = measureVsync();
    // A swap that waits for the display is kept: copies do not wait, and could tear.
    if (!vsync_) subBuffer_ = SubBufferPresent::forCurrentContext();
#endif
    cursors_.show("default");
}

SdlPlatform::~SdlPlatform() {
    destroyGlWindow(gl_);
}

double SdlPlatform::now() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin_)
        .count();
}

bool SdlPlatform::measureVsync() {
    // Some drivers accept a swap interval and still return from every swap at once; only a
    // swap that really waits for the display may pace the loop.
    if (SDL_GL_SetSwapInterval(1) != 0) return false;
    auto clearAndSwap = [this] {
        shellGl_.clearColor(0, 0, 0, 1);
        shellGl_.clear(GL_COLOR_BUFFER_BIT);
        swap();
    };
    clearAndSwap();
    constexpr int kSwaps = 4;
    const double start = now();
    for (int i = 0; i < kSwaps; ++i)
        clearAndSwap();
    const bool paced = (now() - start) / kSwaps > periodMs_ * 0.5;
    if (!paced) SDL_GL_SetSwapInterval(0);
    return paced;
}

void SdlPlatform::sleepUntil(double ms) const {
    const auto due = origin_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double, std::milli>(ms));
    std::this_thread::sleep_until(due);
}

void SdlPlatform::swap() {
    SDL_GL_SwapWindow(gl_.window);
    swappedWidth_ = drawableWidth();
    swappedHeight_ = drawableHeight();
    windowFresh_ = false;
}

void SdlPlatform::frame() {
    const double start = now();
    pollEvents();
    partial_ = false;
    rects_.clear();
    if (frameCallback_) frameCallback_(start);
    present();
}

void SdlPlatform::present() {
    // Nothing of a hidden window is seen, and its swap need not wait: the limiter paces.
    if (!visible_) {
        windowFresh_ = false;
        return;
    }
    if (!subBuffer_ || drawableWidth() != swappedWidth_ || drawableHeight() != swappedHeight_) {
        // A window given another size (no window manager, or one that ignores the fixed size)
        // is swapped once, so that the next frame has a back buffer of its size.
        swap();
    } else if (partial_) {
        subBuffer_.present(rects_);
    } else {
        const WindowRect whole{0, 0, drawableWidth(), drawableHeight()};
        subBuffer_.present({&whole, 1});
        windowFresh_ = true;
    }
    if (afterPresent_) afterPresent_();
}

#ifdef __EMSCRIPTEN__
int SdlPlatform::run() {
    // The page never blocks: each animation frame runs one frame and returns to the browser.
    emscripten_set_main_loop_arg([](void* self) { static_cast<SdlPlatform*>(self)->frame(); }, this,
                                 0, false);
    return 0;
}
#else
int SdlPlatform::run() {
    // Frames are due on a fixed grid, so oversleeping one frame does not delay the rest.
    double due = now();
    for (;;) {
        frame();
        if (stopped_) return 0;
        if (!visible_) {
            // Nothing is drawn while the window is hidden: wait for the window system (shown
            // again, closed) rather than for the next refresh, looking in a few times a
            // second for the work between frames.
            waitForEventsUntil(now() + kHiddenWaitMs, true);
            due = now();
        } else if (vsync_) {
            due = now();
        } else {
            due = nextFrameStart(due, periodMs_, now());
            waitForEventsUntil(due);
        }
    }
}
#endif

void SdlPlatform::waitForEventsUntil(double dueMs, bool untilShown) {
    // The limiter's pause waits on the window's events rather than sleeping through them, so
    // a close request ends the program at once even when frames come slowly.
    for (;;) {
        if (untilShown && visible_) return;
        const double remaining = dueMs - now();
        if (remaining < 1) {
            if (!untilShown) sleepUntil(dueMs); // a frame is due on the dot; a hidden one is not
            return;
        }
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(remaining))) handle(event);
    }
}

void SdlPlatform::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event);
}

void SdlPlatform::handle(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            windowFresh_ = false; // the window may have lost its pixels
            break;
        default:
            break;
        }
    }
    if (event.type == SDL_AUDIODEVICEREMOVED && !event.adevice.iscapture)
        audio_.deviceRemoved(event.adevice.which);
#ifndef __EMSCRIPTEN__
    // A page has no window to close: leaving it ends everything without the program's help.
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
        closeNow();
    }
#endif
    records_.clear();
    appendInputRecords(event, records_, heldKeys_);
    for (const InputEvent& record : records_)
        deliver(record);
}

void SdlPlatform::deliver(const InputEvent& event) {
    // The window system repeats states (shown, then restored); the engine hears changes only.
    if (event.kind == InputEvent::Kind::Visibility) {
        if (event.visible == visible_) return;
        visible_ = event.visible;
    }
    if (event.kind == InputEvent::Kind::Focus) {
        if (event.focused == focused_) return;
        focused_ = event.focused;
    }
    if (sink_) sink_(event);
}

void SdlPlatform::closeNow() {
    // Nothing is saved and nothing in the game is cleaned up: the process just ends.
    std::fflush(nullptr);
    audio_.pause(true);
    std::_Exit(0);
}

void SdlPlatform::focus() {
    SDL_RaiseWindow(gl_.window);
    SDL_SetWindowInputFocus(gl_.window);
}

int SdlPlatform::logicalWidth() const {
    int w = 0;
    SDL_GetWindowSize(gl_.window, &w, nullptr);
    return w;
}

int SdlPlatform::logicalHeight() const {
    int h = 0;
    SDL_GetWindowSize(gl_.window, nullptr, &h);
    return h;
}

int SdlPlatform::drawableWidth() const {
    int w = 0;
    SDL_GL_GetDrawableSize(gl_.window, &w, nullptr);
    return w;
}

int SdlPlatform::drawableHeight() const {
    int h = 0;
    SDL_GL_GetDrawableSize(gl_.window, nullptr, &h);
    return h;
}

std::optional<std::vector<uint8_t>> SdlPlatform::fetch(std::string_view url) {
    return fetchEmbedded(url, [this](std::string_view line) { writeStderr(line); });
}

std::span<const uint8_t> SdlPlatform::monospaceFont() {
    return embeddedMonospaceFont();
}

void SdlPlatform::writeStderr(std::string_view line) {
    writeStderrLine(line);
}

void SdlPlatform::returnFreedMemory() {
    returnFreeHeapPages();
}

} // namespace mogu
