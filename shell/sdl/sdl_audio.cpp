#include "shell/sdl/sdl_audio.h"

namespace mogu {

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    silent_.reset();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::pull(void* userdata, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudio*>(userdata);
    self->source_->mix(reinterpret_cast<float*>(stream),
                       bytes / static_cast<int>(2 * sizeof(float)));
}

int SdlAudio::open(AudioSource* source) {
    source_ = source;
    if (!subsystem_) subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (subsystem_) {
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlAudio::pull;
        want.userdata = this;
        // No changes allowed: SDL converts to whatever the device really plays.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    }
    if (device_) {
        SDL_PauseAudioDevice(device_, 0);
    } else {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // A page without Web Audio has no thread to pull from either: it plays on in silence,
        // its sound clock standing still.
#else
        // No sound card or server: the game still runs, its sound clock still moves.
        silent_ = std::make_unique<SilentOutput>(source, kRate);
#endif
    }
    return kRate;
}

void SdlAudio::deviceRemoved(SDL_AudioDeviceID id) {
    if (id == 0 || id != device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    silent_ = std::make_unique<SilentOutput>(source_, kRate);
    if (paused_) silent_->pause(true);
#endif
}

void SdlAudio::pause(bool paused) {
    paused_ = paused;
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    if (silent_) silent_->pause(paused);
}

void SdlAudio::lock() {
    if (device_) SDL_LockAudioDevice(device_);
    if (silent_) silent_->lock();
}

void SdlAudio::unlock() {
    if (device_) SDL_UnlockAudioDevice(device_);
    if (silent_) silent_->unlock();
}

} // namespace mogu
