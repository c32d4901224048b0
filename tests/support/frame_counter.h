#pragma once

#include "engine/core/platform.h"

#include <atomic>

namespace mogu::test {

// A sound source that only counts the frames an output pulls from it.
class FrameCounter : public AudioSource {
  public:
    std::atomic<long> frames{0};
    void mix(float* out, int n) override {
        out[0] = 1; // the buffer must be writable
        frames += n;
    }
};

} // namespace mogu::test
