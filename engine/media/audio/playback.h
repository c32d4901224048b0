#pragma once

#include "engine/core/event_controller.h"
#include "engine/media/audio/mixer.h"

#include <functional>
#include <memory>

namespace mogu {

class AudioContext;

struct PlayOptions {
    bool loop = false;
    double volume = 1;
    double speed = 1;  // playback rate
    double detune = 0; // cents
    double seek = 0;   // seconds, where the first start begins
    bool paused = false;
};

// The handle of one playback. Copies share the playback; the playback lives on while it
// plays even when every handle is gone. Until its sound is set it only records what is
// written to it. A playback that finds every voice busy is silent but otherwise plays on:
// its time runs, it ends, and it is heard from its position once a voice frees. A handle kept
// past its context's end (the engine gone) still reads its settings but plays nothing.
class Playback {
  public:
    // An inert handle that never plays.
    Playback();
    Playback(AudioContext& ctx, const PlayOptions& options);

    // Gives the playback its sound and starts it unless paused. Only the first call counts.
    void setSound(std::shared_ptr<const SoundData> sound);

    bool paused() const;
    void setPaused(bool paused);
    // Pauses and rewinds, so the next resume starts from the beginning.
    void stop();
    // Seeks to `time` and resumes.
    void play(double time = 0);
    // Nothing before the sound is set or past its end.
    void seek(double time);

    double speed() const;
    void setSpeed(double speed);
    double detune() const;
    void setDetune(double cents);
    double volume() const;
    // Negative values are stored as 0.
    void setVolume(double volume);
    bool loop() const;
    void setLoop(bool loop);

    double duration() const;
    // Seconds into the sound; 0 before the sound is set.
    double time() const;

    // Runs on the main thread, between frames, each time the sound plays to its end. Pausing,
    // seeking and stopping end nothing. The controller pauses or cancels the registration.
    EventController onEnd(std::function<void()> action);
    EventController then(std::function<void()> action) { return onEnd(std::move(action)); }

  private:
    struct State;
    static void startVoice(const std::shared_ptr<State>& s, double offset);
    static bool takeVoice(const std::shared_ptr<State>& s, double offset, int64_t frame);
    static bool retry(const std::shared_ptr<State>& s, bool voiceFree);
    static void stopVoice(State& s);
    static void reanchor(State& s);
    std::shared_ptr<State> state_;
};

} // namespace mogu
