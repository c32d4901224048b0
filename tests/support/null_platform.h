/*
 * Answers Platform calls with fixed values and drops whatever it is given, so engine logic can run
 * without a display or device. Nothing here calls back: no frame, input event or audio pull ever
 * starts from it.
 */
#pragma once

#include "engine/core/platform.h"

namespace mogu::test {

// A platform with no window, no GL and no sound, for tests of engine logic only.
class NullPlatform : public Platform {
  public:
    // The clock never moves, so code that waits for time to pass would wait forever.
    double now() const override { return 0; }
    void setFrameCallback(std::function<void(double)>) override {}
    void setInputSink(std::function<void(const InputEvent&)>) override {}
    bool isVisible() const override { return true; }
    bool isFocused() const override { return true; }
    void focus() override {}
    int logicalWidth() const override { return 600; }
    int logicalHeight() const override { return 600; }
    int drawableWidth() const override { return 600; }
    int drawableHeight() const override { return 600; }
    void* glProcAddress(const char*) override { return nullptr; }
    void setCursor(std::string_view) override {}
    // Reports a usable sample rate, though the source is never mixed.
    int openAudio(AudioSource*) override { return 44100; }
    void pauseAudio(bool) override {}
    void lockAudio() override {}
    void unlockAudio() override {}
    std::optional<std::vector<uint8_t>> fetch(std::string_view) override { return std::nullopt; }
    std::span<const uint8_t> monospaceFont() override { return {}; }
    void writeStderr(std::string_view) override {}
};

} // namespace mogu::test
