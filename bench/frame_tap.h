#pragma once

#include "shell/headless/headless_platform.h"
#include "tests/support/forwarding_platform.h"

#include <GLES2/gl2.h>
#include <string_view>

namespace mogu::bench {

// The headless platform with the engine's frame callback held here, so a benchmark can time
// one engine frame apart from the buffer swap (the GL driver's rasterising).
class FrameTap final : public ForwardingPlatform {
  public:
    // With `skipDraws`, the engine gets a glDrawElements that does nothing: everything else of
    // the frame runs, buffers and GL state included, but the driver neither transforms nor
    // bins a vertex, and nothing is rasterised.
    explicit FrameTap(HeadlessPlatform& inner, bool skipDraws = false)
        : ForwardingPlatform(inner), inner_(inner), skipDraws_(skipDraws) {}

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

    void* glProcAddress(const char* name) override {
        if (skipDraws_ && std::string_view(name) == "glDrawElements")
            return reinterpret_cast<void*>(&noDraw);
        return ForwardingPlatform::glProcAddress(name);
    }

  private:
    static void GL_APIENTRY noDraw(GLenum, GLsizei, GLenum, const void*) {}

    HeadlessPlatform& inner_;
    bool skipDraws_;
    std::function<void(double)> frame_;
};

} // namespace mogu::bench
