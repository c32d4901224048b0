#pragma once

#include "engine/core/platform.h"
#include "shell/common/silent_output.h"

#include <SDL.h>
#include <memory>

namespace mogu {

// The audio output: the system's default device at 44100 Hz, float stereo, or, when none can
// be opened, a silent output that pulls at the same pace.
class SdlAudio {
  public:
    static constexpr int kRate = 44100;

    SdlAudio() = default;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio();

    int open(AudioSource* source);
    void pause(bool paused);
    // A device that is removed (unplugged) stops pulling; the silent output takes over, so the
    // sound clock runs on. The removal of any other device is not ours.
    void deviceRemoved(SDL_AudioDeviceID id);
    // The device that pulls; 0 when none does or the silent output does.
    SDL_AudioDeviceID device() const { return device_; }
    void lock();
    void unlock();

  private:
    static void pull(void* userdata, Uint8* stream, int bytes);

    AudioSource* source_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    std::unique_ptr<SilentOutput> silent_;
    bool subsystem_ = false;
    bool paused_ = false;
};

} // namespace mogu
