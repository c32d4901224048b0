#include "engine/core/frame_loop.h"

#include "engine/core/app_input.h"
#include "engine/core/platform.h"

#include <exception>

namespace mogu {

FrameLoop::FrameLoop(Platform& platform, AppInput& input, FrameTiming& timing,
                     std::optional<double> maxFPS)
    : platform_(platform), input_(input), maxFPS_(maxFPS), timing_(timing) {
    platform_.setFrameCallback([this](double t) { onPlatformFrame(t); });
}

FrameLoop::~FrameLoop() {
    platform_.setFrameCallback({});
}

void FrameLoop::run(std::function<void()> frame) {
    // Cancel the pending request of the old loop; the new one starts with nothing gathered
    // and measures its first frame from the old loop's last callback.
    pending_ = false;
    timing_.loopID.reset();
    frame_ = std::move(frame);
    accumulated_ = 0;
    callback(0);
}

void FrameLoop::onPlatformFrame(double timestampMs) {
    if (betweenFrames_) guarded(betweenFrames_);
    // The platform calls every refresh; only a requested callback runs.
    if (!pending_) return;
    pending_ = false;
    callback(timestampMs);
}

void FrameLoop::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        if (errorSink_) errorSink_(e.what());
    } catch (...) {
        if (errorSink_) errorSink_("Unknown error");
    }
}

void FrameLoop::request() {
    pending_ = true;
    timing_.loopID = nextRequestId_++;
}

void FrameLoop::callback(double timestampMs) {
    if (timing_.stopped) return;
    if (!platform_.isVisible()) {
        request();
        return;
    }
    const double now = timestampMs / 1000;
    const double elapsed = now - timing_.realTime;
    timing_.realTime = now;
    accumulated_ += elapsed;
    const double threshold = maxFPS_ ? 1 / *maxFPS_ : 0;
    if (accumulated_ > threshold) {
        if (!timing_.skipTime) {
            timing_.dt = accumulated_;
            timing_.time += timing_.dt * timing_.timeScale;
            timing_.fpsCounter.tick(timing_.dt);
        }
        accumulated_ = 0;
        timing_.skipTime = false;
        timing_.numFrames += 1;
        // `frame_` may be replaced while it runs (the error path); keep this one alive.
        const std::function<void()> frame = frame_;
        guarded([&] {
            input_.dispatch();
            if (frame) frame();
        });
        input_.reset();
    }
    request();
}

} // namespace mogu
