#pragma once

#include "engine/core/fps_counter.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace mogu {

class Platform;
class AppInput;

// The app layer's frame timing, one per engine.
struct FrameTiming {
    // Id of the pending frame request; none before the loop starts.
    std::optional<uint64_t> loopID;
    bool stopped = false;
    double dt = 0;
    double time = 0;
    // Timestamp in seconds of the last callback made while visible.
    double realTime = 0;
    FPSCounter fpsCounter;
    double timeScale = 1;
    // The next frame is not measured (the window was just shown again).
    bool skipTime = false;
    uint64_t numFrames = 0;
};

// Runs a frame function once per display refresh, measuring time as the window sees it:
// nothing runs while hidden, the first frame after showing is not measured, and `maxFPS`
// holds frames back until enough time has gathered. Each frame is wrapped in the input
// dispatch and reset.
class FrameLoop {
  public:
    // Receives the message of an exception thrown by a frame (or by input handlers).
    using ErrorSink = std::function<void(const std::string& message)>;

    FrameLoop(Platform& platform, AppInput& input, FrameTiming& timing,
              std::optional<double> maxFPS);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    void setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }
    // Runs at every display refresh before any frame work: where work finished in the
    // background is delivered.
    void setBetweenFrames(std::function<void()> fn) { betweenFrames_ = std::move(fn); }

    // Starts a loop running `frame`, in place of any running one.
    void run(std::function<void()> frame);
    // The loop ends at its next callback.
    void stop() { timing_.stopped = true; }

    FrameTiming& timing() { return timing_; }
    const FrameTiming& timing() const { return timing_; }

  private:
    void onPlatformFrame(double timestampMs);
    void callback(double timestampMs);
    void request();
    // Runs work; an exception goes to the error sink.
    void guarded(const std::function<void()>& work);

    Platform& platform_;
    AppInput& input_;
    std::optional<double> maxFPS_;
    FrameTiming& timing_;
    ErrorSink errorSink_;
    std::function<void()> betweenFrames_;
    std::function<void()> frame_;
    double accumulated_ = 0;
    bool pending_ = false;
    uint64_t nextRequestId_ = 1;
};

} // namespace mogu
