#pragma once

#include "engine/media/audio/mixer.h"

#include <functional>
#include <unordered_map>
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

    // Called between frames: delivers the ends the audio thread has seen since the last call.
    void pump();

  private:
    Platform* platform_;
    Mixer mixer_;
    bool suspended_ = false;
    std::unordered_map<VoiceId, std::function<void()>> endActions_;
    std::vector<VoiceId> ended_;
};

} // namespace mogu
