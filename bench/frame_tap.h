#pragma once

#include "bench/forwarding_platform.h"
#include "shell/headless/headless_platform.h"

namespace mogu::bench {

// The headless platform with the engine's frame callback held here, so a benchmark can time
// one engine frame apart from the buffer swap (the GL driver's rasterising).
class FrameTap final : public ForwardingPlatform {
  public:
    explicit FrameTap(HeadlessPlatform& inner) : ForwardingPlatform(inner), inner_(inner) {}

    // One display refresh after `ms`: the engine's frame, then the swap.
    void runFrame(double ms) {
        inner_.advance(ms);
        callback();
        swap();
    }
    void callback() {
        if (frame_) frame_(inner_.now());
    }
    // The headless platform's own frame with no callback set: it only swaps.
    void swap() { inner_.frame(); }

    void setFrameCallback(std::function<void(double)> cb) override { frame_ = std::move(cb); }

  private:
    HeadlessPlatform& inner_;
    std::function<void(double)> frame_;
};

} // namespace mogu::bench
