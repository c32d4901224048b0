#include "engine/media/audio/audio_context.h"

#include "engine/core/platform.h"

#include <algorithm>

namespace mogu {
namespace {

template <class Waits> auto byId(Waits& waits, uint64_t id) {
    return std::lower_bound(waits.begin(), waits.end(), id,
                            [](const auto& w, uint64_t key) { return w.first < key; });
}

} // namespace

AudioContext::AudioContext(Platform* platform) : platform_(platform) {
    if (!platform_) return;
    const int rate = platform_->openAudio(&mixer_);
    if (rate > 0 && rate != mixer_.rate()) mixer_.setRate(rate);
}

AudioContext::~AudioContext() {
    *self_ = nullptr;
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
    if (waits_.empty()) return;
    // A retry may run end handlers that make or cancel waits, so each wait is found again by
    // its id afterwards; waits made during this pump wait for the next.
    const WaitId last = nextWait_;
    for (auto it = waits_.begin(); it != waits_.end() && it->first < last;) {
        const WaitId id = it->first;
        auto retry = std::move(it->second);
        const bool done = retry(mixer_.hasFreeVoice());
        it = byId(waits_, id);
        if (it == waits_.end() || it->first != id) continue;
        if (done)
            it = waits_.erase(it);
        else
            (it++)->second = std::move(retry);
    }
}

AudioContext::WaitId AudioContext::wait(std::function<bool(bool)> retry) {
    const WaitId id = nextWait_++;
    waits_.emplace_back(id, std::move(retry));
    return id;
}

void AudioContext::cancelWait(WaitId id) {
    auto it = byId(waits_, id);
    if (it != waits_.end() && it->first == id) waits_.erase(it);
}

} // namespace mogu
