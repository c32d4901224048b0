/*
 * Wraps one Platform in another that passes calls and results straight through, so a subclass
 * overrides just the method it wants to change. Callbacks and audio sources are handed to the
 * inner platform, which then holds them itself. What it later sends to them does not pass through
 * this object, unless an override wraps the callback before forwarding it.
 */
#pragma once

#include "engine/core/platform.h"

#include <functional>

namespace mogu {

// A platform that hands every call to another one. Benchmarks override the frame callback to
// watch or time the engine's frames; tests override one service to make it fail.
class ForwardingPlatform : public Platform {
  public:
    // Keeps a reference and takes no ownership, so the inner platform must outlive this object.
    explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

    double now() const override { return inner_.now(); }
    void setFrameCallback(std::function<void(double)> cb) override {
        inner_.setFrameCallback(std::move(cb));
    }
    void setInputSink(std::function<void(const InputEvent&)> sink) override {
        inner_.setInputSink(std::move(sink));
    }
    bool isVisible() const override { return inner_.isVisible(); }
    bool isFocused() const override { return inner_.isFocused(); }
    void focus() override { inner_.focus(); }
    int logicalWidth() const override { return inner_.logicalWidth(); }
    int logicalHeight() const override { return inner_.logicalHeight(); }
    int drawableWidth() const override { return inner_.drawableWidth(); }
    int drawableHeight() const override { return inner_.drawableHeight(); }
    void* glProcAddress(const char* name) override { return inner_.glProcAddress(name); }
    // A Platform method that has a default body would still compile if it were left out here, but
    // would then answer with that default instead of asking the inner platform.
    bool windowKeepsFrame() const override { return inner_.windowKeepsFrame(); }
    void presentRects(std::span<const WindowRect> rects) override { inner_.presentRects(rects); }
    void setCursor(std::string_view keyword) override { inner_.setCursor(keyword); }
    int openAudio(AudioSource* source) override { return inner_.openAudio(source); }
    void pauseAudio(bool paused) override { inner_.pauseAudio(paused); }
    void lockAudio() override { inner_.lockAudio(); }
    void unlockAudio() override { inner_.unlockAudio(); }
    std::optional<std::vector<uint8_t>> fetch(std::string_view url) override {
        return inner_.fetch(url);
    }
    std::span<const uint8_t> monospaceFont() override { return inner_.monospaceFont(); }
    void writeStderr(std::string_view line) override { inner_.writeStderr(line); }
    int loaderThreads() const override { return inner_.loaderThreads(); }
    void returnFreedMemory() override { inner_.returnFreedMemory(); }

  private:
    Platform& inner_;
};

} // namespace mogu
