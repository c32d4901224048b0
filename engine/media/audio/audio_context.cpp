#include "engine/media/audio/audio_context.h"

#include "engine/core/platform.h"

namespace mogu {

AudioContext::AudioContext(Platform* platform) : platform_(platform) {
    if (!platform_) return;
    const int rate = platform_->openAudio(&mixer_);
    if (rate > 0 && rate != mixer_.rate()) mixer_.setRate(rate);
}

AudioContext::~AudioContext() {
    // The device keeps a pointer to the mixer; make sure it stops pulling first.
    if (platform_) platform_->pauseAudio(true);
}

void AudioContext::suspend() {
    if (suspended_) return;
    suspended_ = true;
    mixer_.setSuspended(true);
    if (platform_) platform_->pauseAudio(true);
}

void AudioContext::resume() {
    if (!suspended_) return;
    suspended_ = false;
    mixer_.setSuspended(false);
    if (platform_) platform_->pauseAudio(false);
}

VoiceId AudioContext::start(const VoiceStart& v, std::function<void()> onEnded) {
    const VoiceId id = mixer_.start(v);
    if (id != 0 && onEnded) endActions_[id] = std::move(onEnded);
    return id;
}

void AudioContext::stop(VoiceId id) {
    mixer_.stop(id);
    endActions_.erase(id);
}

void AudioContext::pump() {
    mixer_.takeEnded(ended_);
    for (VoiceId id : ended_) {
        auto it = endActions_.find(id);
        if (it == endActions_.end()) continue;
        auto action = std::move(it->second);
        endActions_.erase(it);
        action(); // may start new voices; the map is no longer iterated
    }
}

} // namespace mogu
