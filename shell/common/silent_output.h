#pragma once

#include "engine/core/platform.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace mogu {

// Stands in for a sound card that could not be opened: pulls from the source in real time on
// its own thread and drops the samples, so the mixer's clock advances as with a real device.
class SilentOutput {
  public:
    static constexpr int kChunkFrames = 512;

    SilentOutput(AudioSource* source, int rate);
    SilentOutput(const SilentOutput&) = delete;
    SilentOutput& operator=(const SilentOutput&) = delete;
    ~SilentOutput();

    // Returns once no mix is under way; none starts while paused.
    void pause(bool paused);
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }

  private:
    void loop();

    AudioSource* source_;
    int rate_;
    std::vector<float> buffer_;
    std::recursive_mutex mutex_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool paused_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace mogu
