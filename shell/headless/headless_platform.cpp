/*
 * Runs the engine without a display: the test moves the clock, sends input, asks for frames and
 * pulls audio, and reads back what came out. A frame calls the engine's callback and then either
 * swaps the hidden window or, with keepsFrame, copies the drawn pixels into a memory image that
 * stands for the window. Input passes through `send`, which updates the platform's own state and
 * then calls the sink. Audio and fetch overrides have a mutex each, because other threads may use
 * them.
 */
#include "shell/headless/headless_platform.h"

#include "shell/common/asset_access.h"
#include "shell/headless/png_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace mogu {

namespace {

void initVideo() {
    // Tests never want a display: without an explicit choice, use the offscreen driver
    // (Mesa EGL), never Wayland or X.
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL counts these calls, so several platforms can live side by side as long as each one quits
    // the subsystem once.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    }
}

} // namespace

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options)
    : options_(options),
      drawableWidth_(static_cast<int>(std::lround(options.width * options.density))),
      drawableHeight_(static_cast<int>(std::lround(options.height * options.density))) {
    initVideo();
    try {
        gl_ = createGlWindow("Mogu Vorlith", 0, 0, drawableWidth_, drawableHeight_,
                             SDL_WINDOW_HIDDEN, options.gl);
        shellGl_ = ShellGl::load();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the window and the video subsystem
        // are released here.
        destroyGlWindow(gl_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
}

HeadlessPlatform::~HeadlessPlatform() {
    // The window and its context go while the video subsystem is still running.
    destroyGlWindow(gl_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void HeadlessPlatform::makeCurrent() {
    // Several platforms may live in one test; each frame draws into its own context.
    if (SDL_GL_GetCurrentContext() != gl_.context) SDL_GL_MakeCurrent(gl_.window, gl_.context);
}

void HeadlessPlatform::advance(double ms) {
    clockMs_ += ms;
}

void HeadlessPlatform::frame() {
    makeCurrent();
    // Reset before the callback, during which the engine may call presentRects; otherwise the last
    // frame's rects would be copied again.
    partial_ = false;
    rects_.clear();
    if (frameCallback_) frameCallback_(clockMs_);
    if (options_.keepsFrame) {
        present();
    } else {
        SDL_GL_SwapWindow(gl_.window);
    }
    ++frames_;
}

void HeadlessPlatform::present() {
    // A hidden window shows nothing of its frames, and may have lost what it showed.
    if (!visible_) {
        // With this false windowKeepsFrame answers no, so the engine cannot count on old pixels
        // until a visible frame has been presented.
        windowFresh_ = false;
        return;
    }
    // The buffer is never swapped, so it keeps what the engine drew into it.
    const std::vector<uint8_t> drawn = readBuffer();
    // A frame that named no rects is taken whole, and so is the first one, when there is no image
    // to patch yet.
    if (!partial_ || shown_.size() != drawn.size()) {
        shown_ = drawn;
    } else {
        ++partialPresents_;
        const size_t rowBytes = static_cast<size_t>(drawableWidth_) * 4;
        for (const WindowRect& r : rects_) {
            // Rects may reach past the edges: x -10 with width 30 copies columns 0 to 19. Using x0
            // as the lower bound for x1 leaves an empty span for a rect beyond the right edge.
            const int x0 = std::clamp(r.x, 0, drawableWidth_);
            const int x1 = std::clamp(r.x + r.width, x0, drawableWidth_);
            if (x1 == x0) continue;
            for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, drawableHeight_); ++y) {
                // Rows count from the bottom in the rects and in both images, so no flip is
                // needed: at width 900, row 2 and column 10 start at byte 2 * 3600 + 40 = 7240.
                const size_t at = rowBytes * y + static_cast<size_t>(x0) * 4;
                std::copy_n(&drawn[at], static_cast<size_t>(x1 - x0) * 4, &shown_[at]);
            }
        }
    }
    windowFresh_ = true;
}

void HeadlessPlatform::step(double ms) {
    advance(ms);
    frame();
}

// State changes before the sink runs, so a sink that asks isVisible or isFocused gets the new
// answer. It changes even when no sink is set.
void HeadlessPlatform::send(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::Visibility) {
        visible_ = event.visible;
        // Hiding and showing both drop the kept frame, so the first frame after a show has to be a
        // full one.
        windowFresh_ = false;
    }
    if (event.kind == InputEvent::Kind::Focus) focused_ = event.focused;
    if (event.kind == InputEvent::Kind::MouseMove) mousePos_ = event.pos;
    if (sink_) sink_(event);
}

void HeadlessPlatform::keyDown(std::string key, bool repeat) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = std::move(key);
    e.repeat = repeat;
    send(e);
}

void HeadlessPlatform::keyUp(std::string key) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyUp;
    e.key = std::move(key);
    send(e);
}

void HeadlessPlatform::mouseMove(Vec2 pos) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseMove;
    e.pos = pos;
    // Taken before `send`, which overwrites mousePos_: a move from (10, 10) to (15, 8) gives (5,
    // -2).
    e.delta = pos - mousePos_;
    send(e);
}

void HeadlessPlatform::mouseDown(int button) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseDown;
    e.button = button;
    send(e);
}

void HeadlessPlatform::mouseUp(int button) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseUp;
    e.button = button;
    send(e);
}

void HeadlessPlatform::wheel(Vec2 delta) {
    InputEvent e;
    e.kind = InputEvent::Kind::Wheel;
    e.delta = delta;
    send(e);
}

void HeadlessPlatform::setVisible(bool visible) {
    // Setting the current state again sends nothing; a record passed directly to `send` is
    // delivered even if it repeats the state.
    if (visible == visible_) return;
    InputEvent e;
    e.kind = InputEvent::Kind::Visibility;
    e.visible = visible;
    send(e);
}

void HeadlessPlatform::setFocused(bool focused) {
    if (focused == focused_) return;
    InputEvent e;
    e.kind = InputEvent::Kind::Focus;
    e.focused = focused;
    send(e);
}

void* HeadlessPlatform::glProcAddress(const char* name) {
    makeCurrent();
    return mogu::glProcAddress(name);
}

std::vector<uint8_t> HeadlessPlatform::readPixels() {
    // Until a first visible frame has been presented the kept image is empty, and the draw buffer
    // is read instead.
    const std::vector<uint8_t> bottomUp =
        options_.keepsFrame && !shown_.empty() ? shown_ : readBuffer();
    // GL rows start at the bottom.
    const size_t rowBytes = static_cast<size_t>(drawableWidth_) * 4;
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < drawableHeight_; ++y) {
        // Flips the rows: at height 900, output row 0 comes from row 899.
        std::copy_n(&bottomUp[rowBytes * (drawableHeight_ - 1 - y)], rowBytes,
                    &topDown[rowBytes * y]);
    }
    return topDown;
}

std::vector<uint8_t> HeadlessPlatform::readBuffer() {
    makeCurrent();
    GLint bound = 0;
    // The engine may have its own frame buffer bound; the binding is put back after the read so
    // its drawing goes on undisturbed.
    shellGl_.getIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    shellGl_.bindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows must be packed without padding to fit the vector: at width 601 a row is 2404 bytes,
    // which an alignment of 8 would stretch to 2408.
    shellGl_.pixelStorei(GL_PACK_ALIGNMENT, 1);
    const size_t rowBytes = static_cast<size_t>(drawableWidth_) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * drawableHeight_);
    shellGl_.readPixels(0, 0, drawableWidth_, drawableHeight_, GL_RGBA, GL_UNSIGNED_BYTE,
                        bottomUp.data());
    shellGl_.bindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return bottomUp;
}

bool HeadlessPlatform::savePng(const std::string& path) {
    return writePng(path, readPixels(), drawableWidth_, drawableHeight_);
}

int HeadlessPlatform::openAudio(AudioSource* source) {
    // The mutex is recursive, so a thread that already holds lockAudio can still open, pause or
    // pull.
    std::lock_guard<std::recursive_mutex> guard(audioMutex_);
    audioSource_ = source;
    audioPaused_ = false;
    return kAudioRate;
}

void HeadlessPlatform::pauseAudio(bool paused) {
    // As a device's pause: a mix under way on a pulling thread ends first, so the source may
    // go once the output is paused.
    std::lock_guard<std::recursive_mutex> guard(audioMutex_);
    audioPaused_ = paused;
}

std::vector<float> HeadlessPlatform::pullAudio(int frames) {
    // Two samples per frame, zeroed, so the result is silence when no source is mixed.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard<std::recursive_mutex> guard(audioMutex_);
    if (audioSource_ && !audioPaused_) audioSource_->mix(out.data(), frames);
    return out;
}

void HeadlessPlatform::serveInstead(std::string url, std::optional<std::vector<uint8_t>> bytes) {
    std::lock_guard lock(fetchMutex_);
    // A second call for the same URL replaces the first.
    fetchOverrides_[std::move(url)] = std::move(bytes);
}

std::optional<std::vector<uint8_t>> HeadlessPlatform::fetch(std::string_view url) {
    {
        // Loader threads fetch.
        std::lock_guard lock(fetchMutex_);
        // An entry without bytes still counts as found: the file is reported missing, and the
        // embedded one is not used. The bytes are copied while the lock is held.
        if (auto it = fetchOverrides_.find(url); it != fetchOverrides_.end()) return it->second;
    }
    // Runs after the lock is released, so loader threads do not wait for each other's embedded
    // files.
    return fetchEmbedded(url, [this](std::string_view line) { writeStderr(line); });
}

std::span<const uint8_t> HeadlessPlatform::monospaceFont() {
    return embeddedMonospaceFont();
}

} // namespace mogu
