#include "shell/common/silent_output.h"

#include <chrono>

namespace mogu {

SilentOutput::SilentOutput(AudioSource* source, int rate)
    : source_(source), rate_(rate), buffer_(kChunkFrames * 2), thread_([this] { loop(); }) {}

SilentOutput::~SilentOutput() {
    {
        std::lock_guard<std::mutex> guard(wakeMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SilentOutput::pause(bool paused) {
    // As a device's pause: a mix under way ends before this returns and none starts after it,
    // so the source may go once the output is paused.
    std::lock_guard<std::recursive_mutex> mixing(mutex_);
    {
        std::lock_guard<std::mutex> guard(wakeMutex_);
        paused_ = paused;
    }
    wake_.notify_all();
}

void SilentOutput::loop() {
    using Clock = std::chrono::steady_clock;
    const auto chunk = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(kChunkFrames) / rate_));
    std::unique_lock<std::mutex> wakeLock(wakeMutex_);
    auto due = Clock::now();
    while (!stopping_) {
        if (paused_) {
            wake_.wait(wakeLock, [this] { return stopping_ || !paused_; });
            // A resumed device carries on from now; the paused time is not made up.
            due = Clock::now();
            continue;
        }
        if (wake_.wait_until(wakeLock, due, [this] { return stopping_ || paused_; })) continue;
        wakeLock.unlock();
        {
            // `paused_` is written only with `mutex_` held as well.
            std::lock_guard<std::recursive_mutex> guard(mutex_);
            if (!paused_) source_->mix(buffer_.data(), kChunkFrames);
        }
        wakeLock.lock();
        due += chunk;
        // After a stall, carry on from now like a device that ran dry.
        if (due + 8 * chunk < Clock::now()) due = Clock::now();
    }
}

} // namespace mogu
