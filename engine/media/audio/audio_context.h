#pragma once

#include "engine/media/audio/mixer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mogu {

class Platform;

// The engine's one audio context: the mixer on the platform's output, its clock, the master
// gain, suspension, and the hand-over of voice ends to the main thread.
class AudioContext {
  public:
    // Without a platform nothing is opened; the mixer is then pulled by whoever owns it.
    explicit AudioContext(Platform* platform = nullptr);
    ~AudioContext();
    AudioContext(const AudioContext&) = delete;
    AudioContext& operator=(const AudioContext&) = delete;

    Mixer& mixer() { return mixer_; }

    // Playback handles read the context through this, so that one the game keeps past the
    // context's end (a component that stops its sound when it goes) finds it gone: null.
    const std::shared_ptr<AudioContext*>& self() const { return self_; }

    // Seconds of audio mixed since start-up; frozen while suspended.
    double currentTime() const { return mixer_.currentTime(); }

    void suspend();
    void resume();
    bool suspended() const { return suspended_; }

    float masterGain() const { return mixer_.masterGain(); }
    void setMasterGain(float gain) { mixer_.setMasterGain(gain); }

    // Runs `action` on the main thread when the voice reaches its natural end. Stopping the
    // voice through stop() drops the action.
    VoiceId start(const VoiceStart& v, std::function<void()> onEnded);
    void stop(VoiceId id);
    bool voicesFull() const { return !mixer_.hasFreeVoice(); }

    // For a start that found every voice busy: `retry` runs at each pump, in the order the
    // waits were made, told whether a voice is free, until it returns true. Never 0.
    using WaitId = uint64_t;
    WaitId wait(std::function<bool(bool voiceFree)> retry);
    void cancelWait(WaitId id);

    // Called between frames: delivers the ends the audio thread has seen since the last call,
    // then retries the waits.
    void pump();

  private:
    Platform* platform_;
    Mixer mixer_;
    std::shared_ptr<AudioContext*> self_ = std::make_shared<AudioContext*>(this);
    bool suspended_ = false;
    std::unordered_map<VoiceId, std::function<void()>> endActions_;
    std::vector<VoiceId> ended_;
    // Sorted by id, as ids only grow.
    std::vector<std::pair<WaitId, std::function<bool(bool)>>> waits_;
    WaitId nextWait_ = 1;
};

} // namespace mogu
