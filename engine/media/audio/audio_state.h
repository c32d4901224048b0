#pragma once

#include "engine/media/audio/audio_context.h"
#include "engine/media/audio/playback.h"

#include <functional>
#include <memory>

namespace mogu {

class Platform;

// Hands a sound's data to `ready` once it is available: at once when it already is, later
// when it is still loading, never when it failed.
using SoundReady = std::function<void(std::shared_ptr<const SoundData>)>;
using DeferredSound = std::function<void(SoundReady ready)>;

// The engine's audio: one context with its master gain, the built-in sound, and `play`.
class AudioState {
  public:
    // Opens the platform's output (when given one) and decodes the built-in sound.
    explicit AudioState(Platform* platform = nullptr);

    AudioContext& context() { return ctx_; }

    // Starts a playback of data that is already there.
    Playback play(std::shared_ptr<const SoundData> sound, const PlayOptions& options = {});
    // Starts a playback as soon as the sound is available; the handle works meanwhile.
    Playback play(const DeferredSound& sound, const PlayOptions& options = {});
    // Plays the built-in sound.
    Playback burp(const PlayOptions& options = {});

    double volume() const { return ctx_.masterGain(); }
    double volume(double value);

    const std::shared_ptr<const SoundData>& burpSound() const { return burpSnd_; }

    void suspend() { ctx_.suspend(); }
    void resume() { ctx_.resume(); }
    // Between frames: raises the ends of playbacks that finished since the last call.
    void pump() { ctx_.pump(); }

  private:
    AudioContext ctx_;
    std::shared_ptr<const SoundData> burpSnd_;
};

} // namespace mogu
